#include "vehicles/bike_manager.h"

#include "characters/player.h"
#include "core/game_manager.h"
#include "platform/physics/collider.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "vehicles/bike_controller.h"
#include "vehicles/control_hub.h"

namespace roam {

using namespace roam::platform;

namespace {

// The player walking up to a crashed bike from this far restarts it.
constexpr float kRestartNear = 5, kRestartFar = 10;

bool AnotherBikeRidden(const World& world, const BikeController* mine) {
  for (const BikeController* bike : world.FindComponents<BikeController>()) {
    if (bike != mine && bike->PlayerOn) return true;
  }
  return false;
}

}  // namespace

void BikeManager::OnStart() {
  if (Object* controller = world().FindWithTag("GameController"))
    TheMan = controller->GetComponent<GameManager>();
  bike_ = object().GetComponent<BikeController>();
  hub_ = controlHub::Find(world());
}

void BikeManager::OnFrame() {
  BikeController* bike = bike_.Get();
  controlHub* hub = hub_.Get();
  if (!bike || !hub) return;
  // All bikes share the flag: a bike nobody rides leaves it to the one the player rides.
  // Only a raised flag needs the search for another rider, which walks every component.
  if (bike->PlayerOn) {
    hub->rearBrakeOn = TheMan && TheMan->HandBrake;
  } else if (hub->rearBrakeOn && !AnotherBikeRidden(world(), bike)) {
    hub->rearBrakeOn = false;
  }
  if (!bike->crashed) return;
  if (const Object* player = world().FindWithTag("Player")) {
    const float distance = (player->transform.Position() - transform().Position()).Magnitude();
    if (distance > kRestartNear && distance < kRestartFar) RequestRestart();
  }
}

void BikeManager::OnTriggerStay(Collider& other) {
  if (!bike_ || !bike_->crashed) return;
  // Someone walking up to the bike, not its rider in the crash, whose seat sits inside it.
  const Player* player = other.object().GetComponentInParent<Player>();
  if (player && player->TheVehicle.Get() != &object()) RequestRestart();
}

void BikeManager::RequestRestart() {
  bike_->crashed = false;
  if (hub_) hub_->restartBike = true;
}

void BikeManager::Reflect(Reflector& r) {
  r.Field("TheMan", TheMan);
  r.Field("bikeRideOn", bikeRideOn);
  r.Field("camPoint", camPoint);
  r.Field("poi01", poi01);
  r.Field("distanceToPoi", distanceToPoi);
  r.Field("IK_rightHandTarget", IK_rightHandTarget);
  r.Field("IK_leftHandTarget", IK_leftHandTarget);
  r.Field("fakeCharPhysJoint", fakeCharPhysJoint);
}

}  // namespace roam
