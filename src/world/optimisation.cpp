/*
 * Runs the slow update of the world in one pass over lists of objects. OnFrame waits for the next
 * due time, then Refresh picks the reference point and goes through shops, vehicles, trailers,
 * challenges and distance switches in turn. Each step measures with DistanceTo, except the
 * switches, which decide for themselves. Dist, OverrideDisable and cardsCollected are scratch
 * values overwritten from item to item.
 */
#include "world/optimisation.h"

#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "platform/store/store.h"
#include "progression/auto_shop.h"
#include "progression/challenge.h"
#include "progression/vehicle_price.h"
#include "progression/vehicle_shop.h"
#include "vehicles/safe_positions.h"
#include "vehicles/shipment.h"
#include "vehicles/trailer.h"
#include "vehicles/vehicle_manager_old.h"
#include "world/distance_optimisation.h"
#include "world/map_icon.h"

namespace roam {

using namespace roam::platform;

namespace {

// Challenges are switched on a radius of their own, nearer than the vehicles'.
constexpr float kChallengeRadius = 100;

// The reference is filled by MapIcon::OnStart, so it is empty for an item that has no icon or
// whose icon has not started.
void RefreshIcon(const Ref<MapIcon>& icon) {
  if (icon) icon->ManuallyUpdate();
}

void Recover(const Object& item) {
  if (SafePositions* safe = item.GetComponent<SafePositions>()) safe->ManualUpdate();
}

}  // namespace

void Optimisation::OnStart() {
  player_ = world().FindWithTag("Player");
  if (Object* controller = world().FindWithTag("GameController"))
    cargo_ = controller->GetComponent<Shipment>();
  TheShop = VehicleShop::Of(world());
}

void Optimisation::OnFrame() {
  const float now = static_cast<float>(world().Time());
  if (!(timestamp < now)) return;
  // Counted from now and not from the missed due time, so a long frame brings one refresh and no
  // burst to catch up.
  timestamp = now + RefreshRate;
  Refresh();
}

void Optimisation::Refresh() {
  // In the showroom the world around the shown vehicle is the one on screen.
  const VehicleShop* shop = TheShop.Get();
  Object* shown = shop && shop->IsShop ? shop->ShownVehicle() : nullptr;
  TheP = shown ? shown : player_.Get();
  // DistanceTo reads TheP unchecked, so nothing below may run without a reference point.
  if (!TheP) return;
  RefreshShops();
  RefreshVehicles();
  RefreshTrailers();
  RefreshChallenges();
  RefreshSwitches();
}

float Optimisation::DistanceTo(const Object& item) const {
  return Distance(item.transform.Position(), TheP->transform.Position());
}

void Optimisation::RefreshShops() {
  for (const Ref<Object>& item : Autos) {
    if (!item) continue;
    Dist = DistanceTo(*item);
    AutoShop* shop = item->GetComponent<AutoShop>();
    if (shop) RefreshIcon(shop->TheIcon);
    // Switched on before its update, whatever the distance.
    item->SetActive(true);
    if (shop) shop->UpdateManually();
  }
}

void Optimisation::RefreshVehicles() {
  for (const Ref<Object>& item : Vehicles) {
    if (!item) continue;
    Dist = DistanceTo(*item);
    if (const VehicleManagerOld* vehicle = item->GetComponent<VehicleManagerOld>())
      RefreshIcon(vehicle->TheIcon);
    // Runs before the distance switch and whatever its outcome, so a far-off vehicle that is
    // switched off is put back too.
    Recover(*item);
    // The tag is looked up among inactive children too: a vehicle switched off by
    // distance must still come back on when its cards are complete.
    VehiclePrice* price = item->GetComponentInChildren<VehiclePrice>(true);
    // Cleared for each vehicle, or one without a price would inherit the answer of the one before
    // it.
    OverrideDisable = false;
    if (price) {
      price->ManualUpdate();
      cardsCollected = world().store().GetInt(CardsKey(price->WhichVehicle));
      OverrideDisable = price->KeepActiveForCards();
    }
    // The limit itself is out: with MinDist 300, a vehicle at 299.9 m is on and one at 300 m is
    // off unless overridden.
    item->SetActive(Dist < MinDist || OverrideDisable);
  }
}

void Optimisation::RefreshTrailers() {
  for (const Ref<Object>& item : TheTrailers) {
    if (!item) continue;
    Dist = DistanceTo(*item);
    const Trailer* trailer = item->GetComponent<Trailer>();
    // The icon has no parent, so it is still moved and sized when its trailer is off.
    if (trailer) RefreshIcon(trailer->TheIcon);
    Recover(*item);
    OverrideDisable = trailer && IsTowedCargo(*trailer, cargo_.Get());
    // Set once: switching off and on again in one refresh would end what runs on it.
    item->SetActive(Dist < MinDist || OverrideDisable);
  }
}

void Optimisation::RefreshChallenges() {
  for (const Ref<Object>& item : TheChallenges) {
    const Challenge* challenge = item ? item->GetComponent<Challenge>() : nullptr;
    // The distance is taken from the entry holder and not the challenge object; without a holder
    // the challenge keeps its current state.
    if (!challenge || !challenge->EnterChallengeHolder) continue;
    Dist = DistanceTo(*challenge->EnterChallengeHolder);
    RefreshIcon(challenge->TheIcon);
    // A running challenge must stay on, as its course can lead the player well beyond the radius
    // of its entry.
    item->SetActive(Dist < kChallengeRadius || challenge->IsActiveChallenge);
  }
}

void Optimisation::RefreshSwitches() {
  for (const Ref<Object>& item : TheCoins) {
    if (DistanceOptimisation* sw = item ? item->GetComponent<DistanceOptimisation>() : nullptr)
      sw->ManualUpdate();
  }
}

void Optimisation::Reflect(Reflector& r) {
  // Read-only because the refresh writes these values; RefreshRate and MinDist are the settings.
  r.ReadOnly("Dist", Dist);
  r.Field("RefreshRate", RefreshRate);
  r.Field("MinDist", MinDist);
  r.ReadOnly("OverrideDisable", OverrideDisable);
  r.ReadOnly("cardsCollected", cardsCollected);
}

}  // namespace roam
