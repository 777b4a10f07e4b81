#pragma once

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam::platform {

class Reflector;
class RigidBody;
class WheelCollider;

// The arcade vehicle controller: simple, forgiving handling on wheel colliders (strong
// grip, extra downforce, a hand that keeps the body from sliding sideways and rights it
// when it tips or flies), driven by plain inputs the game writes.
//
// Inputs (PascalCase, written by the game every frame):
//  - PlayerControl: the throttle and steer inputs count; otherwise the vehicle coasts.
//  - Handbrake: full brake on every wheel, no drive: the vehicle is held.
//  - ThrottleInput, SteerInput: −1..1. A throttle against the motion brakes first; a
//    negative one reverses once the vehicle is slow.
//  - AgentObject, IsReverse: AI steering. While AgentObject is set, active, and the
//    navigation agent on it (if it carries one) is enabled, every turning wheel steers to
//    the signed angle from the vehicle's yaw to the agent object's yaw (shortest way,
//    −180..180), clamped to maxSteerAngle, instead of following SteerInput. While
//    IsReverse is set (an obstacle ahead) the angle of the first step with it set is
//    held; once it clears the angle is worked out afresh every step.
class ArcadeVehicleController : public Component {
  ROAM_COMPONENT(ArcadeVehicleController)
 public:
  struct Wheel {
    Ref<WheelCollider> collider;
    Ref<Object> visual;  // takes the collider's world pose each frame (optional)
    bool steer = false;  // a turning wheel
    bool drive = false;  // gets motor torque
  };

  bool PlayerControl = false;
  bool Handbrake = false;
  float ThrottleInput = 0;
  float SteerInput = 0;
  bool IsReverse = false;
  Ref<Object> AgentObject;
  // Desktop use without the game: read "Vertical", "Horizontal" and "Jump" (handbrake)
  // every step into the inputs above and take control.
  bool readInput = false;

  std::vector<Wheel> wheels;
  float maxSteerAngle = 35;            // degrees
  float highSpeedSteerFactor = 0.45f;  // fraction of the steer angle left at maxSpeed
  float motorTorque = 1600;            // N·m per driven wheel at full throttle
  float brakeTorque = 3500;            // N·m per wheel at full brake
  float handbrakeTorque = 20000;       // N·m per wheel while held
  float coastBrakeTorque = 80;         // N·m per wheel with no throttle
  float maxSpeed = 30;                 // m/s forward
  float maxReverseSpeed = 8;           // m/s
  float reverseSpeedThreshold = 1;     // m/s
  float downforce = 40;                // N per m/s while on the ground
  float gripAssist = 3;                // 1/s: how fast sideways sliding is taken out on the ground
  float uprightStrength = 10;          // rad/s² per radian of tilt, when tipping or airborne
  float uprightDamping = 3;            // 1/s on the tipping rotation
  float tipAngle = 40;  // degrees of tilt past which the righting hand acts on the ground

  // State of the last physics step.
  float SteerAngle = 0;     // degrees on the turning wheels
  float ForwardSpeed = 0;   // m/s, negative backing up
  bool AiSteering = false;  // the agent steered this step
  int GroundedWheels = 0;

  // Whether the agent steers now (see above).
  bool AgentSteers() const;
  // The signed angle from the vehicle's yaw to the agent's, clamped to maxSteerAngle.
  float AgentSteerAngle() const;
  RigidBody* Body() const { return body_.Get(); }

  void OnStart() override;
  void OnPhysicsStep() override;
  void OnFrame() override;
  void Reflect(Reflector& reflector) override;

 private:
  Ref<RigidBody> body_;
  bool holdingAngle_ = false;
  float heldAngle_ = 0;
};

}  // namespace roam::platform
