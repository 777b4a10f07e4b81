/*
 * Stands in for a vehicle's price tag from its map icon. Each frame it copies the card state out
 * of the tag, then runs the card unlock if the vehicle is inactive in the hierarchy. While the
 * vehicle is active, the tag does that work itself.
 */
#include "progression/vehicle_price_external.h"

#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "progression/vehicle_price.h"
#include "vehicles/vehicle_manager_old.h"
#include "world/map_icon.h"

namespace roam {

using namespace roam::platform;

void VehiclePriceExternal::FindParent() {
  const MapIcon* icon = object().GetComponent<MapIcon>();
  const Object* vehicle = icon ? icon->TheP.Get() : nullptr;
  // The tag is found also while distance has switched its vehicle off.
  if (vehicle) TheParent = vehicle->GetComponentInChildren<VehiclePrice>(true);
}

void VehiclePriceExternal::OnStart() {
  FindParent();
}

void VehiclePriceExternal::OnFrame() {
  const VehiclePrice* parent = TheParent.Get();
  // The lookup is tried again each frame until it succeeds, and a tag found here is first read on
  // the next frame.
  if (!parent) {
    FindParent();
    return;
  }
  CardsCollected = parent->CardsCollected;
  IsCollectibleVehicle = parent->IsCollectibleVehicle;
  WhichVehicle = parent->WhichVehicle;
  MaxCards = parent->MaxCards;
  const VehicleManagerOld* vehicle = parent->object().GetComponentInParent<VehicleManagerOld>();
  if (vehicle && !vehicle->object().ActiveInHierarchy()) {
    if (IsCollectibleVehicle)
      CardUnlockRule(world(), WhichVehicle, MaxCards, CardsCollected, ShowUnlock);
  } else {
    // This also covers a tag with no vehicle manager above it.
    ShowUnlock = false;
  }
}

void VehiclePriceExternal::Reflect(Reflector& r) {
  r.ReadOnly("ShowUnlock", ShowUnlock);
  r.ReadOnly("CardsCollected", CardsCollected);
}

}  // namespace roam
