/*
 * Drives the card panel and the unlock panel from the state of one CardManager. TheMan has to be
 * set first: the manager's ShowOnScreen sets it and calls ResetCards, and ShowHolder then
 * refreshes the display and opens the panel. Refresh looks at which world cards are switched off
 * and sets ShouldMove on the matching display cards, whose CardMove does the turning. With no
 * manager the card count is 0 and the card loops do nothing.
 */
#include "progression/cards_show.h"

#include "core/shown.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "platform/store/store.h"
#include "platform/ui/image.h"
#include "progression/card.h"
#include "progression/card_manager.h"
#include "progression/card_move.h"
#include "progression/vehicle_price.h"

namespace roam {

using namespace roam::platform;

CardsShow* CardsShow::Of(const World& world) {
  Object* controller = world.FindWithTag("GameController");
  return controller ? controller->GetComponent<CardsShow>() : nullptr;
}

// The CardMove is looked for from the renderer's object up through its parents. An index past the
// list or an empty slot gives null.
CardMove* CardsShow::DisplayCard(std::size_t index) const {
  if (index >= TheCardsMat.size() || !TheCardsMat[index]) return nullptr;
  return TheCardsMat[index]->object().GetComponentInParent<CardMove>();
}

bool CardsShow::CardsFaceUp() const {
  for (std::size_t i = 0; i < 3; ++i) {
    const CardMove* card = DisplayCard(i);
    // A missing display card counts as not face up, so with fewer than three of them the result
    // stays false.
    if (!card || card->Angles().y != 0) return false;
  }
  return true;
}

int CardsShow::CardCount() const {
  return TheMan ? static_cast<int>(TheMan->TheCards.size()) : 0;
}

// Checks neither TheMan nor the index, so callers loop below CardCount(). A switched-off object is
// what counts as collected, which includes cards hidden for an earlier run; an empty slot does not
// count.
bool CardsShow::CardCollected(int index) const {
  const Card* card = TheMan->TheCards[static_cast<std::size_t>(index)].Get();
  return card && !card->object().ActiveSelf();
}

void CardsShow::ResetCards() {
  SetShown(CardRenderHolder, true);
  for (int i = 0; i < CardCount(); ++i) {
    if (CardMove* card = DisplayCard(static_cast<std::size_t>(i))) card->ResetState();
  }
}

void CardsShow::ShowHolder() {
  SetShown(CardRenderHolder, true);
  Refresh();
  SetShown(Holder, true);
}

void CardsShow::Refresh() {
  if (!TheMan) return;
  CarSprite = TheMan->CarImg;
  UnlockCarSprite = TheMan->UnlockCarImg;
  if (UnlockCarSpriteShow) UnlockCarSpriteShow->sprite = UnlockCarSprite;
  for (int i = 0; i < CardCount(); ++i) {
    const std::size_t at = static_cast<std::size_t>(i);
    if (at < TheCardsMat.size() && TheCardsMat[at]) TheCardsMat[at]->material.texture = CarSprite;
    CardMove* card = DisplayCard(at);
    if (!card) continue;
    if (CardCollected(i)) {
      // A card already turning is left at its present angle, so a repeated Refresh does not start
      // the turn again.
      if (!card->ShouldMove) card->ResetState();
      card->ShouldMove = true;
    } else {
      card->ShouldMove = false;
    }
  }
}

void CardsShow::CloseHolder() {
  SetShown(Holder, false);
  for (int i = 0; i < CardCount(); ++i) {
    const std::size_t at = static_cast<std::size_t>(i);
    // The list of display cards may be shorter than the manager's list, hence the bound check
    // before the slot is read.
    if (!CardCollected(i) || at >= BlockCards.size() || !BlockCards[at]) continue;
    if (CardMove* card = BlockCards[at]->GetComponent<CardMove>()) card->ResetState();
  }
  SetShown(CardRenderHolder, false);
}

void CardsShow::ShowUnlock() {
  SetShown(UnlockVehicleShow, true);
  SetShown(UnlockVehicleShowUI, true);
}

void CardsShow::CloseUnlock() {
  SetShown(UnlockVehicleShow, false);
  SetShown(UnlockVehicleShowUI, false);
  const Object* vehicle = TheMan ? TheMan->HuntVehicleCards.Get() : nullptr;
  // The vehicle may be switched off by distance while its panel is up.
  const VehiclePrice* price =
      vehicle ? vehicle->GetComponentInChildren<VehiclePrice>(true) : nullptr;
  if (!price) return;
  Store& store = world().store();
  const std::string key = CardsKey(price->WhichVehicle);
  // Moves a stored 3 on to 4 and leaves other values alone, so closing the panel a second time
  // changes nothing.
  if (store.GetInt(key) == 3) store.SetInt(key, 4);
}

void CardsShow::Reflect(Reflector& r) {
  r.Field("TheMan", TheMan);
  r.Field("CarSprite", CarSprite);
  r.Field("UnlockCarSprite", UnlockCarSprite);
  r.Field("UnlockCarSpriteShow", UnlockCarSpriteShow);
  r.Field("Holder", Holder);
  r.Field("CardRenderHolder", CardRenderHolder);
  r.Field("UnlockVehicleShow", UnlockVehicleShow);
  r.Field("UnlockVehicleShowUI", UnlockVehicleShowUI);
  r.Call("ResetCards", [this] { ResetCards(); });
  r.Call("ShowHolder", [this] { ShowHolder(); });
  r.Call("CloseHolder", [this] { CloseHolder(); });
  r.Call("ShowUnlock", [this] { ShowUnlock(); });
  r.Call("CloseUnlock", [this] { CloseUnlock(); });
  r.Call("Refresh", [this] { Refresh(); });
}

}  // namespace roam
