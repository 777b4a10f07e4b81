/*
 * Turns the driver's input into steering, wheel torques and wheel poses, all from the frame
 * update. InputMan has to run before UpdateWheel, which works from the x and y it leaves behind.
 * Steering and the centre of mass are handled every frame, while torque, brakes and visuals wait
 * for the refresh interval.
 */
#include "vehicles/custom_car.h"

#include "core/game_manager.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "vehicles/vehicle_manager_old.h"
#include "vehicles/wheel_visual.h"

namespace roam {

using namespace roam::platform;

namespace {
constexpr double kWheelRefresh = 0.01;  // s between wheel refreshes
}

void CustomCar::OnStart() {
  if (Object* controller = world().FindWithTag("GameController"))
    TheMan = controller->GetComponent<GameManager>();
  Rbdy = object().GetComponent<RigidBody>();
  manager_ = object().GetComponentInParent<VehicleManagerOld>();
}

void CustomCar::OnFrame() {
  InputMan();
  UpdateWheel();
}

void CustomCar::InputMan() {
  const VehicleManagerOld* manager = manager_.Get();
  // Without a driver the throttle drops to zero, but x is left alone, so the front wheels stay
  // turned as they were.
  float throttle = 0;
  if (manager && manager->TheP) {
    if (TheMan && TheMan->IsAndroid) {
      x = TheMan->TouchX;
      throttle = TheMan->TouchY;
    } else {
      // A dead engine steers but no longer pulls, on the keys.
      x = world().input().GetAxis("Horizontal");
      throttle = manager->Health > 0 ? world().input().GetAxis("Vertical") : 0.0f;
    }
  }
  y = throttle;
}

void CustomCar::UpdateWheel() {
  if (Rbdy && TheCog) {
    // Only a change is passed on: setting it wakes the body and rebuilds its inertia.
    const Vec3 cog = TheCog->transform.LocalPosition();
    // The first test makes sure the marker is set once even if the body's automatic centre already
    // equals it.
    if (!Rbdy->HasCustomCenterOfMass() || Rbdy->CenterOfMass() != cog) Rbdy->SetCenterOfMass(cog);
  }
  // Half steer, x at 0.5, gives 15 degrees with the default limit of 30.
  SteerAngle = x * MaxSteerAngle;
  for (std::size_t i = 0; i < TheWheels.size() && i < 2; ++i) {
    if (TheWheels[i]) TheWheels[i]->steerAngle = SteerAngle;
  }
  // At 50 frames a second the 0.02 s between frames exceeds the wait, so every frame refreshes;
  // above 100 some are skipped.
  if (world().Time() <= RefreshTimestamp) return;
  const bool handbrake = TheMan && TheMan->HandBrake;
  for (std::size_t i = 0; i < TheWheels.size(); ++i) {
    WheelCollider* wheel = TheWheels[i].Get();
    if (!wheel) continue;
    wheel->motorTorque = y * AccTorque;
    wheel->brakeTorque = handbrake ? BrakeTorque : 0.0f;
    // WheelMesh may be shorter than TheWheels: a wheel without a visual has already had its torque
    // and brake set.
    Object* visual = i < WheelMesh.size() ? WheelMesh[i].Get() : nullptr;
    if (!visual) continue;
    Vec3 position;
    Quat rotation;
    wheel->GetWorldPose(position, rotation);
    visual->transform.SetPositionAndRotation(position, rotation);
    PlaceWheelVisual(*wheel, visual->transform);
  }
  RefreshTimestamp = world().Time() + kWheelRefresh;
}

void CustomCar::Reflect(Reflector& r) {
  r.Field("BrakeTorque", BrakeTorque);
  r.Field("AccTorque", AccTorque);
  r.Field("MaxSteerAngle", MaxSteerAngle);
  r.Field("SteerAngle", SteerAngle);
  r.Field("TheCog", TheCog);
  r.ReadOnly("WheelCount", ValueKind::Int,
             [this]() -> Value { return static_cast<int>(TheWheels.size()); });
}

}  // namespace roam
