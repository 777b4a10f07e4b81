#include "progression/start_vehicle.h"

#include "characters/player.h"
#include "platform/controllers/aeroplane_controller.h"
#include "platform/controllers/car_physics_controller.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "platform/store/store.h"
#include "progression/vehicle_shop.h"
#include "vehicles/floater.h"

namespace roam {

using namespace roam::platform;

namespace {

const char* const kStartVehicleKey = "StartVehicle";
// A showroom car parked this close to the start gives its place up to the start vehicle.
constexpr float kStartSpotRadius = 3;

}  // namespace

void StartVehicle::OnStart() {
  if (Object* player = world().FindWithTag("Player")) TheP = player->GetComponent<Player>();
  TheShop = object().GetComponent<VehicleShop>();
  TheStartVehicle = world().store().GetInt(kStartVehicleKey);
  const VehicleShop* shop = TheShop.Get();
  if (!shop || !DefaultCarPos || TheStartVehicle < 0 ||
      TheStartVehicle >= static_cast<int>(shop->TheVehicles.size()))
    return;
  Object* chosen = shop->TheVehicles[static_cast<std::size_t>(TheStartVehicle)].Get();
  if (!chosen) return;
  const Vec3 start = DefaultCarPos->transform.Position();
  const Vec3 left = chosen->transform.Position();
  const Quat leftFacing = chosen->transform.Rotation();
  // The car parked at the start (the fresh install's) takes the start vehicle's place, so
  // the two never stand in one another.
  for (const Ref<Object>& other : shop->TheVehicles) {
    if (other && other != chosen && Distance(other->transform.Position(), start) < kStartSpotRadius)
      other->transform.SetPositionAndRotation(left, leftFacing);
  }
  chosen->transform.SetPositionAndRotation(start, DefaultCarPos->transform.Rotation());
}

bool StartVehicle::DrivesRememberedKind() const {
  const Object* vehicle = TheP ? TheP->TheVehicle.Get() : nullptr;
  return vehicle && vehicle->GetComponent<CarPhysicsController>() &&
         !vehicle->GetComponent<Floater>() && !vehicle->GetComponent<AeroplaneController>();
}

void StartVehicle::OnFrame() {
  const double now = world().Time();
  // Only a car driven for more than a second is remembered.
  if (!DrivesRememberedKind()) {
    timestamp = now + checkRate;
    return;
  }
  if (!(now > timestamp) || !TheShop) return;
  const Object* vehicle = TheP->TheVehicle.Get();
  for (std::size_t i = 0; i < TheShop->TheVehicles.size(); ++i) {
    if (TheShop->TheVehicles[i] == vehicle)
      world().store().SetInt(kStartVehicleKey, static_cast<int>(i));
  }
  timestamp = now + checkRate;
}

void StartVehicle::Reflect(Reflector& r) {
  r.Field("TheStartVehicle", TheStartVehicle);
  r.Field("DefaultCarPos", DefaultCarPos);
}

}  // namespace roam
