/*
 * Keeps the player's vehicle pointed at the recovery point of the nearest shop. Each shop's
 * UpdateManually measures its own distance and then competes with the shop whose point the vehicle
 * holds, so the nearest emerges as the shops are refreshed in turn. A hitched trailer follows its
 * vehicle's point.
 */
#include "progression/auto_shop.h"

#include "characters/player.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "vehicles/safe_positions.h"
#include "vehicles/vehicle_manager_old.h"
#include "world/map_icon.h"

namespace roam {

using namespace roam::platform;

namespace {

SafePositions* RecoveryOf(const Object* vehicle) {
  return vehicle ? vehicle->GetComponent<SafePositions>() : nullptr;
}

}  // namespace

void AutoShop::OnStart() {
  TheP = world().FindWithTag("Player");
  if (TheP) player_ = TheP->GetComponent<Player>();
}

void AutoShop::UpdateManually() {
  if (!TheP) return;
  Dist = Distance(transform().Position(), TheP->transform.Position());
  Object* vehicle = player_ ? player_->TheVehicle.Get() : nullptr;
  SafePositions* safe = RecoveryOf(vehicle);
  const VehicleManagerOld* manager = vehicle ? vehicle->GetComponent<VehicleManagerOld>() : nullptr;
  SafePositions* towed = RecoveryOf(manager ? manager->TheTrailer.Get() : nullptr);
  // A hitched trailer comes back where its vehicle would.
  if (towed && safe) towed->SafePoint = safe->SafePoint;
  if (!safe) return;
  // A vehicle without a point takes this shop's whatever the distance; a trailer copies it at the
  // next refresh.
  if (!safe->SafePoint) {
    safe->SafePoint = SafePoint;
    return;
  }
  // The holder is found through the parents of its point, and its Dist dates from its own last
  // refresh. With 120 held and 80 here this shop takes over. A point under no shop is left alone.
  const AutoShop* held = safe->SafePoint->GetComponentInParent<AutoShop>();
  if (!held || !(held->Dist > Dist)) return;
  safe->SafePoint = SafePoint;
  if (towed) towed->SafePoint = SafePoint;
}

void AutoShop::Reflect(Reflector& r) {
  r.Field("Dist", Dist);
  r.Field("SafePoint", SafePoint);
  r.Field("PickUpPos", PickUpPos);
  r.Field("TheIcon", TheIcon);
  r.Call("UpdateManually", [this] { UpdateManually(); });
}

}  // namespace roam
