/*
 * Runs the boost in two halves that each test the shared boost flag: the frame update times the
 * effect, and the physics step applies the push. The effect also shows on a vehicle with an AI
 * driver, while the push needs the player.
 */
#include "vehicles/boost_manager.h"

#include "core/game_manager.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "vehicles/vehicle_manager_old.h"

namespace roam {

using namespace roam::platform;

void BoostManager::OnStart() {
  if (Object* controller = world().FindWithTag("GameController"))
    TheMan = controller->GetComponent<GameManager>();
  vehicle_ = object().GetComponentInParent<VehicleManagerOld>();
}

bool BoostManager::Driven() const {
  return vehicle_ && (vehicle_->TheP || vehicle_->AIDriver);
}

// The boost is the player's service, so only the player's vehicle is pushed.
bool BoostManager::PlayerBoosting() const {
  return TheMan && TheMan->IsBoosting && vehicle_ && vehicle_->TheP;
}

void BoostManager::OnFrame() {
  const float now = static_cast<float>(world().Time());
  if (!Driven()) {
    // Hides the effect at once but leaves the timestamp, so a driver who gets in before it runs
    // out sees the rest.
    if (Holder) Holder->SetActive(false);
    return;
  }
  // Each boosting frame moves the deadline on: a boost that ends at 20 s shows until 21 s with
  // ShowTime at 1.
  if (TheMan && TheMan->IsBoosting) showTimestamp = now + ShowTime;
  if (Holder) Holder->SetActive(showTimestamp > now);
}

void BoostManager::OnPhysicsStep() {
  if (!PlayerBoosting()) return;
  if (auto* body = vehicle_->object().GetComponent<RigidBody>())
    body->AddForce(vehicle_->transform().Forward() * Acceleration, ForceMode::Acceleration);
}

void BoostManager::Reflect(Reflector& r) {
  r.Field("Holder", Holder);
  r.Field("ShowTime", ShowTime);
  r.Field("Acceleration", Acceleration);
  r.ReadOnly("showTimestamp", showTimestamp);
  r.Field("TheMan", TheMan);
}

}  // namespace roam
