/*
 * Turns slider, stick and key input into lift, an attitude torque and a ground push on a rigid
 * body. OnPhysicsStep reads the inputs first, then changes EngineForce, then applies the forces.
 * EngineForce persists from step to step and so acts as the throttle state, until a step without a
 * running engine sets it to 0. OnFrame reads that state to spin the rotor visual and applies no
 * force.
 */
#include "platform/controllers/helicopter_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/math/mathf.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "platform/ui/joystick.h"
#include "platform/ui/slider.h"

namespace roam::platform {
namespace {

float KeyPair(const Input& input, const std::string& negative, const std::string& positive) {
  return (input.GetKey(positive) ? 1.0f : 0.0f) - (input.GetKey(negative) ? 1.0f : 0.0f);
}

// A NaN would otherwise spread through the torque into the body's motion; infinite values end up
// at ±1.
float Clean(float v) {
  return std::isnan(v) ? 0.0f : Clamp(v, -1.0f, 1.0f);
}

// An on-screen stick flies the helicopter while a finger (or the mouse) holds it or it is
// deflected; a stick at rest leaves the keys in charge, so a desktop player whose screen
// shows the sticks still flies with them.
bool InUse(const Joystick* stick) {
  return stick && stick->IsLive() && (stick->IsHeld() || stick->Direction().SqrMagnitude() > 0);
}

}  // namespace

void HelicopterController::OnStart() {
  body_ = object().GetComponent<RigidBody>();
}

float HelicopterController::LiftFactor() const {
  // Looks the body up itself while body_ is unset, so Lift can be read before OnStart has run.
  // Without a body the mass counts as 1.
  const RigidBody* body = body_ ? body_.Get() : object().GetComponent<RigidBody>();
  const float mass = body ? body->mass : 1.0f;
  const float g = PhysicsWorld::Of(world()).Gravity().Magnitude();
  // With mass 1000, g 9.81 and a hover force of 105 this is about 93.4 N per unit, so 105 units
  // carry 9810 N, the weight. The floor avoids a division by zero.
  return mass * g / std::max(1e-3f, hoverEngineForce);
}

void HelicopterController::ReadInputs() {
  const Input& input = world().input();
  if (const Slider* slider = EngineSlider.Get()) {
    EngineInput = slider->Value();
  } else {
    EngineInput = KeyPair(input, engineDownKey, engineUpKey);
  }
  const Joystick* tilt = TiltStick.Get();
  if (InUse(tilt)) {
    RollInput = tilt->Horizontal();
    PitchInput = tilt->Vertical();
  } else {
    RollInput = input.GetAxis(rollAxis);
    PitchInput = input.GetAxis(pitchAxis);
  }
  const Joystick* yaw = YawStick.Get();
  YawInput = InUse(yaw) ? yaw->Horizontal() : KeyPair(input, yawLeftKey, yawRightKey);
  RollInput = Clean(RollInput);
  PitchInput = Clean(PitchInput);
  YawInput = Clean(YawInput);
}

void HelicopterController::OnPhysicsStep() {
  if (!body_) body_ = object().GetComponent<RigidBody>();
  ReadInputs();
  if (!EngineRunning()) {
    EngineForce = 0;
    return;
  }
  // The clamp comes before the change, so a step may end slightly outside the range: from 200 with
  // input 1 it ends at 201, and the next step pulls it back. It also lifts a stopped engine from 0
  // to minEngineForce on its first running step.
  EngineForce = Clamp(EngineForce, minEngineForce, maxEngineForce);
  const float e = std::isnan(EngineInput) ? 0.0f : EngineInput;
  EngineForce += e > 0 ? e : 2.0f * e;

  RigidBody* body = body_.Get();
  if (!body) return;
  const Transform& t = transform();
  const Vec3 up = t.Up();
  const Vec3 forward = t.Forward();
  const Vec3 right = t.Right();
  body->AddForce(up * Lift());

  // Tilt toward the wanted attitude, measured against the level.
  const float pitch = std::asin(Clamp(-forward.y, -1.0f, 1.0f));
  // right.y is negative while the right side is down, so a right bank reads as positive. The clamp
  // keeps a rounding error beyond ±1 from making asin return NaN.
  const float roll = std::asin(Clamp(-right.y, -1.0f, 1.0f));
  const float wantedPitch = PitchInput * maxTilt * kDeg2Rad;
  const float wantedRoll = RollInput * maxTilt * kDeg2Rad;
  const Vec3 spin = body->AngularVelocity();
  // Positive pitch turns about +right; a right roll about −forward.
  const float pitchRate = Dot(spin, right);
  const float rollRate = Dot(spin, -forward);
  const float yawRate = Dot(spin, up);
  // Pitch and roll act as a damped spring toward an angle, while yaw chases a rate. From level and
  // at rest, full pitch input wants 22°, or 0.384 rad, and gives 0.384 × 6 = 2.3 rad/s². Full yaw
  // wants 70°/s, or 1.22 rad/s, and gives 1.22 × 4 = 4.9 rad/s².
  Vec3 torque = right * ((wantedPitch - pitch) * tiltStrength - pitchRate * tiltDamping) +
                -forward * ((wantedRoll - roll) * tiltStrength - rollRate * tiltDamping) +
                up * ((YawInput * maxYawRate * kDeg2Rad - yawRate) * yawStrength);
  body->AddTorque(torque, ForceMode::Acceleration);

  // Forward and sideways flight along the ground.
  Vec3 flatForward(forward.x, 0, forward.z);
  Vec3 flatRight(right.x, 0, right.z);
  // Normalising after y is dropped keeps the push at full strength while the body tilts.
  flatForward = flatForward.Normalized();
  flatRight = flatRight.Normalized();
  const Vec3 push = (flatForward * PitchInput + flatRight * RollInput) * moveAcceleration;
  if (push.SqrMagnitude() > 0) body->AddForce(push, ForceMode::Acceleration);
}

void HelicopterController::OnFrame() {
  Object* blades = rotor.Get();
  if (!blades || EngineForce <= 0) return;
  // At hover force the rotor turns at rotorSpeed; at 200 it turns 200 / 105 = 1.9 times as fast,
  // about 1714°/s. The cap is twice rotorSpeed.
  const float rate = rotorSpeed * std::min(2.0f, EngineForce / std::max(1e-3f, hoverEngineForce));
  blades->transform.Rotate({0, rate * world().DeltaTime(), 0});
}

void HelicopterController::Reflect(Reflector& r) {
  r.Field("HasDriver", HasDriver);
  r.Field("EngineForce", EngineForce);
  r.Field("Health", Health);
  r.Field("EngineSlider", EngineSlider);
  r.Field("TiltStick", TiltStick);
  r.Field("YawStick", YawStick);
  r.Field("rotor", rotor);
  r.Field("rotorSpeed", rotorSpeed);
  r.Field("minEngineForce", minEngineForce);
  r.Field("maxEngineForce", maxEngineForce);
  r.Field("hoverEngineForce", hoverEngineForce);
  r.Field("maxTilt", maxTilt);
  r.Field("tiltStrength", tiltStrength);
  r.Field("tiltDamping", tiltDamping);
  r.Field("moveAcceleration", moveAcceleration);
  r.Field("maxYawRate", maxYawRate);
  r.Field("yawStrength", yawStrength);
  r.Field("pitchAxis", pitchAxis);
  r.Field("rollAxis", rollAxis);
  r.Field("yawLeftKey", yawLeftKey);
  r.Field("yawRightKey", yawRightKey);
  r.Field("engineUpKey", engineUpKey);
  r.Field("engineDownKey", engineDownKey);
  // ReadInputs overwrites the inputs in each physics step and Lift is computed on demand, so these
  // are offered for reading alone.
  r.ReadOnly("EngineInput", ValueKind::Float, [this]() -> Value { return EngineInput; });
  r.ReadOnly("PitchInput", ValueKind::Float, [this]() -> Value { return PitchInput; });
  r.ReadOnly("RollInput", ValueKind::Float, [this]() -> Value { return RollInput; });
  r.ReadOnly("YawInput", ValueKind::Float, [this]() -> Value { return YawInput; });
  r.ReadOnly("Lift", ValueKind::Float, [this]() -> Value { return Lift(); });
}

}  // namespace roam::platform
