#pragma once

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam::platform {
class RigidBody;
class WheelCollider;
}  // namespace roam::platform

namespace roam {

class GameManager;
class VehicleManagerOld;

// The game's own wheel-collider car: every wheel driven, the first two steered, a
// handbrake on all of them, and visual wheels that sit on the ground under their colliders.
// It drives from the on-screen buttons on a handheld device, else from the keys.
class CustomCar : public platform::Component {
  ROAM_COMPONENT(CustomCar)
 public:
  // Entries 0 and 1 are the steered front wheels.
  std::vector<platform::Ref<platform::WheelCollider>> TheWheels;
  // The visual wheel of each entry of TheWheels, same order.
  std::vector<platform::Ref<platform::Object>> WheelMesh;
  float BrakeTorque = 1000;  // N·m on every wheel while the handbrake is on
  float AccTorque = 100;     // N·m on every wheel at full throttle
  float MaxSteerAngle = 30;  // degrees
  float SteerAngle = 0;
  platform::Ref<platform::Object> TheCog;  // centre-of-mass marker

  void OnStart() override;
  void OnFrame() override;
  void Reflect(platform::Reflector& reflector) override;

 private:
  void InputMan();
  void UpdateWheel();

  float x = 0;  // steer input
  float y = 0;  // throttle input
  double RefreshTimestamp = 0;
  platform::Ref<GameManager> TheMan;
  platform::Ref<platform::RigidBody> Rbdy;
  platform::Ref<VehicleManagerOld> manager_;
};

}  // namespace roam
