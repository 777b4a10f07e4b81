/*
 * Handles a collectable card from its creation to its pickup. Touching its collider adds one to
 * the stored count for its vehicle, hides the card and updates the manager's display. The panel
 * and the advertisement follow only when the card was really taken.
 */
#include "progression/card.h"

#include <string>

#include "platform/physics/collider.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "platform/store/store.h"
#include "progression/card_manager.h"
#include "progression/cards_show.h"
#include "progression/g_ads.h"
#include "progression/pickup_prefab.h"
#include "progression/vehicle_price.h"

namespace roam {

using namespace roam::platform;

bool Card::WasCollected() {
  // Makes a repeated touch harmless: the count rises once per card.
  if (Collected) return false;
  Store& store = world().store();
  const std::string key = CardsKey(WhichVehicle);
  store.SetInt(key, store.GetInt(key) + 1);
  CardManager* manager = object().GetComponentInParent<CardManager>();
  // Refreshed while this card still lies out, so a hunt aiming at it moves on.
  if (manager) manager->Refresh();
  Collected = true;
  object().SetActive(false);
  if (manager) manager->ShowOnScreen();
  return true;
}

void Card::Reflect(Reflector& r) {
  r.Field("WhichVehicle", WhichVehicle);
  r.Field("Collected", Collected);
  r.Call("WasCollected", [this] { WasCollected(); });
}

// The collider may sit on a child, so the card is looked for up the parents. False means no card
// was there or it was already collected.
bool CollectCard(Collider& touched) {
  Card* card = touched.object().GetComponentInParent<Card>();
  if (!card || !card->WasCollected()) return false;
  if (CardsShow* panel = CardsShow::Of(card->world())) panel->ShowHolder();
  ShowInterstitialAd(*card);
  return true;
}

Card& BuildCard(World& world, CardManager& manager, Vec3 position) {
  Card& card = BuildSpinningPickup(world, "Card", &manager.object(), position, 1,
                                   Vec3(0.8f, 1.2f, 0.06f), Color(0.3f, 0.55f, 1, 1))
                   .AddComponent<Card>();
  card.WhichVehicle = manager.WhichVehicle;
  // Listed with the manager by plain pointer, which does not own the card.
  manager.TheCards.push_back(&card);
  return card;
}

}  // namespace roam
