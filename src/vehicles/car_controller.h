#pragma once

#include "platform/math/vec3.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam::platform {
class RigidBody;
class WheelCollider;
}  // namespace roam::platform

namespace roam {

class VehicleManagerOld;

// A plain four-wheel, rear-drive car driven from the player's throttle and steer, with the
// "Jump" button as its handbrake on the rear wheels.
class CarController : public platform::Component {
  ROAM_COMPONENT(CarController)
 public:
  platform::Ref<platform::WheelCollider> WheelFL;
  platform::Ref<platform::WheelCollider> WheelFR;
  platform::Ref<platform::WheelCollider> WheelRL;
  platform::Ref<platform::WheelCollider> WheelRR;
  platform::Ref<platform::Object> WheelFLtrans;
  platform::Ref<platform::Object> WheelFRtrans;
  platform::Ref<platform::Object> WheelRLtrans;
  platform::Ref<platform::Object> WheelRRtrans;
  float maxTorque = 1000;  // N·m on each rear wheel at full throttle
  float steerAngle = 30;   // degrees at full steer
  platform::Ref<platform::Object> centreofmass;
  platform::Vec3 eulertest;  // the front-left visual's local angles, for inspection

  void OnStart() override;
  void OnFrame() override;
  void OnPhysicsStep() override;
  void Reflect(platform::Reflector& reflector) override;

 private:
  float maxBrakeTorque = 500;  // the handbrake holds with 20 times this
  bool braked = false;
  platform::Ref<platform::RigidBody> rb;
  platform::Ref<VehicleManagerOld> manager_;
};

}  // namespace roam
