/*
 * Tracks which of a vehicle's cards still lie out, writes the collected ones to the store and
 * steers the map waypoint during a card hunt. A card's Collected flag becomes a stored 1 at the
 * next Refresh, and in a later run that 1 switches the card's object off. OnFrame ties the hunt to
 * the game manager by comparing HuntVehicleCards on both sides, then repeats Refresh at the
 * CheckRate interval.
 */
#include "progression/card_manager.h"

#include "core/game_manager.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "platform/store/store.h"
#include "progression/card.h"
#include "progression/cards_show.h"

namespace roam {

using namespace roam::platform;

namespace {

// Card 2 of vehicle 7 gives "Card2CollectedVehicle7". The index in TheCards is part of the key, so
// reordering that list would move saved progress to other cards.
std::string CollectedKey(int card, int vehicle) {
  return "Card" + std::to_string(card) + "CollectedVehicle" + std::to_string(vehicle);
}

}  // namespace

Card* CardManager::CardAt(int index) const {
  if (index < 0 || index >= static_cast<int>(TheCards.size())) return nullptr;
  return TheCards[static_cast<std::size_t>(index)].Get();
}

bool CardManager::IsOut(int index) const {
  const Card* card = CardAt(index);
  return card && card->object().ActiveSelf();
}

// Searches from the top index down. With no card out HuntTarget keeps its old value, for which
// IsOut is false.
void CardManager::AimAtHighestCard() {
  for (int i = static_cast<int>(TheCards.size()) - 1; i >= 0; --i) {
    if (IsOut(i)) {
      HuntTarget = i;
      return;
    }
  }
}

void CardManager::Refresh() {
  Store& store = world().store();
  for (int i = 0; i < static_cast<int>(TheCards.size()); ++i) {
    Card* card = CardAt(i);
    if (!card) continue;
    card->WhichVehicle = WhichVehicle;
    const std::string key = CollectedKey(i, WhichVehicle);
    if (card->Collected) {
      store.SetInt(key, 1);
      continue;
    }
    // Runs before card i's stored state is applied, so it may pick a card that is hidden just
    // below; during a hunt the last check of the loop then aims again.
    AimAtHighestCard();
    // Collected in an earlier run: stays away.
    if (store.GetInt(key) == 1) card->object().SetActive(false);
    if (HuntMyCards && !IsOut(HuntTarget)) AimAtHighestCard();
  }
}

void CardManager::ShowOnScreen() {
  if (CardsShow* panel = CardsShow::Of(world())) {
    panel->TheMan = this;
    panel->ResetCards();
  }
}

void CardManager::OnStart() {
  Refresh();
  if (Object* controller = world().FindWithTag("GameController"))
    TheMan = controller->GetComponent<GameManager>();
}

void CardManager::OnFrame() {
  if (GameManager* m = TheMan.Get()) {
    // The null test matters: two empty references compare equal and would pass for a hunt.
    const bool huntingMine = m->HuntVehicleCards && m->HuntVehicleCards == HuntVehicleCards;
    if (huntingMine) {
      HuntMyCards = true;
      m->MapLocation = TargetCard;
      m->CardHunt = true;
    } else {
      HuntMyCards = false;
      if (m->HuntVehicleCards == HuntVehicleCards) {  // neither has a vehicle
        m->CardHunt = false;
        m->HuntVehicleCards.Reset();
      }
    }
    // The target card has been taken: the hunt is over.
    if (huntingMine && !IsOut(HuntTarget)) {
      m->HuntVehicleCards.Reset();
      HuntMyCards = false;
      m->MapLocation = Vec3::Zero();
      m->CardHunt = false;
      AimAtHighestCard();
    }
  }
  if (HuntMyCards) {
    // Comes after the copy to MapLocation above, so the waypoint takes up a new position one frame
    // later.
    if (const Card* target = CardAt(HuntTarget)) TargetCard = target->transform().Position();
  }
  const double now = world().Time();
  // With CheckRate 1, a refresh at 5.0 s lets the next one run once the time is past 6.0 s.
  if (now > timestamp) {
    Refresh();
    timestamp = now + CheckRate;
  }
}

void CardManager::Reflect(Reflector& r) {
  r.Field("WhichVehicle", WhichVehicle);
  r.Field("HuntVehicleCards", HuntVehicleCards);
  r.Field("CarImg", CarImg);
  r.Field("UnlockCarImg", UnlockCarImg);
  r.Field("CheckRate", CheckRate);
  r.Field("HuntMyCards", HuntMyCards);
  r.Field("HuntTarget", HuntTarget);
  r.Field("TargetCard", TargetCard);
  r.Field("TheMan", TheMan);
  r.Call("Refresh", [this] { Refresh(); });
  r.Call("ShowOnScreen", [this] { ShowOnScreen(); });
}

}  // namespace roam
