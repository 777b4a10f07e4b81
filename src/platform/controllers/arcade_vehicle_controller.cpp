/*
 * Drives a vehicle through its wheel colliders and adds forces to the body that make it easier to
 * handle. Each physics step picks a steering angle from the agent or the steer input, turns the
 * throttle into either motor or brake torque, writes these to the wheels, and then uses the number
 * of grounded wheels to decide which helping forces apply. The agent only steers: the throttle
 * still comes from the inputs and counts only under PlayerControl. Each frame the visible wheels
 * are moved to match their colliders.
 */
#include "platform/controllers/arcade_vehicle_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/math/mathf.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"

namespace roam::platform {

void ArcadeVehicleController::OnStart() {
  body_ = object().GetComponent<RigidBody>();
}

// An agent object without a navigation agent still steers; one whose navigation agent is disabled
// does not.
bool ArcadeVehicleController::AgentSteers() const {
  const Object* agent = AgentObject.Get();
  if (!agent || !agent->ActiveInHierarchy()) return false;
  const NavMeshAgent* nav = agent->GetComponent<NavMeshAgent>();
  return !nav || nav->Enabled();
}

// With the vehicle at yaw 350 and the agent at 10, the difference is 20 and is used as it is; with
// the agent at 90 it is 100 and is cut to 35.
float ArcadeVehicleController::AgentSteerAngle() const {
  const Object* agent = AgentObject.Get();
  if (!agent) return 0;
  const float delta = DeltaAngle(transform().EulerAngles().y, agent->transform.EulerAngles().y);
  return Clamp(delta, -maxSteerAngle, maxSteerAngle);
}

void ArcadeVehicleController::OnPhysicsStep() {
  if (!body_) body_ = object().GetComponent<RigidBody>();
  RigidBody* body = body_.Get();
  if (!body) return;

  if (readInput) {
    const Input& input = world().input();
    // Nothing here sets this back, so control stays taken after readInput is switched off, until
    // something else clears it.
    PlayerControl = true;
    ThrottleInput = input.GetAxis("Vertical");
    SteerInput = input.GetAxis("Horizontal");
    Handbrake = input.GetButton("Jump");
  }

  const Transform& t = transform();
  const Vec3 velocity = body->Velocity();
  const float speed = velocity.Magnitude();
  ForwardSpeed = Dot(velocity, t.Forward());

  // Steering: the agent's heading while AI drives, else the steer input.
  AiSteering = AgentSteers();
  if (AiSteering) {
    if (IsReverse) {
      // Only the first reversing step samples the angle, and later ones reuse it even if the agent
      // turns. Leaving reverse or losing the agent clears the hold, so the next reversal takes a
      // new sample.
      if (!holdingAngle_) {
        heldAngle_ = AgentSteerAngle();
        holdingAngle_ = true;
      }
      SteerAngle = heldAngle_;
    } else {
      holdingAngle_ = false;
      SteerAngle = AgentSteerAngle();
    }
  } else {
    holdingAngle_ = false;
    const float steer = PlayerControl && !std::isnan(SteerInput) ? Clamp(SteerInput, -1, 1) : 0;
    const float speedFraction = Clamp01(std::abs(ForwardSpeed) / std::max(1.0f, maxSpeed));
    // At 15 of 30 m/s the factor is halfway between 1 and 0.45, 0.725, so full input gives about
    // 25 degrees instead of 35. Agent steering doesn't get this reduction.
    SteerAngle = steer * maxSteerAngle * Lerp(1.0f, highSpeedSteerFactor, speedFraction);
  }

  // Drive and brakes.
  float throttle = PlayerControl && !std::isnan(ThrottleInput) ? Clamp(ThrottleInput, -1, 1) : 0.0f;
  // The order of the cases matters: the handbrake beats any throttle, and throttle against the
  // motion brakes before it can drive. At 10 m/s a throttle of -1 brakes with 3500; once the speed
  // is down to 1 m/s it gives a motor torque of -1600 instead.
  float motor = 0;
  float brake = 0;
  if (Handbrake) {
    brake = handbrakeTorque;
  } else if (throttle > 0 && ForwardSpeed < -reverseSpeedThreshold) {
    brake = throttle * brakeTorque;
  } else if (throttle < 0 && ForwardSpeed > reverseSpeedThreshold) {
    brake = -throttle * brakeTorque;
  } else if (throttle != 0) {
    // Past the limit the motor is cut but no brake is applied, so a vehicle going faster downhill
    // isn't held back here.
    const bool limited = throttle > 0 ? ForwardSpeed >= maxSpeed : -ForwardSpeed >= maxReverseSpeed;
    motor = limited ? 0.0f : throttle * motorTorque;
  } else {
    brake = coastBrakeTorque;
  }

  GroundedWheels = 0;
  // Brake torque goes to every wheel with a collider, whether or not it drives or steers. Wheels
  // without a collider are skipped and don't count as grounded.
  for (Wheel& w : wheels) {
    WheelCollider* wheel = w.collider.Get();
    if (!wheel) continue;
    if (wheel->isGrounded()) ++GroundedWheels;
    if (w.steer) wheel->steerAngle = SteerAngle;
    wheel->motorTorque = w.drive ? motor : 0.0f;
    wheel->brakeTorque = brake;
  }

  // Arcade help: press the tyres down, take out sideways sliding, right the body.
  const Vec3 up = t.Up();
  if (GroundedWheels > 0) {
    if (downforce > 0) body->AddForce(-up * (downforce * speed));
    if (gripAssist > 0) {
      const Vec3 right = t.Right();
      const float slide = Dot(velocity, right);
      // The cap means one step removes at most half of the slide, so a large gripAssist can't push
      // the body past zero and make it swing from side to side. With a step of 0.02 s the cap is
      // 25, and the default of 3 removes about 6 percent per step.
      const float rate = std::min(gripAssist, 0.5f / world().FixedDeltaTime());
      body->AddForce(right * (-slide * rate), ForceMode::Acceleration);
    }
  }
  const float tilt = Angle(up, Vec3::Up());
  // Tilt is in degrees, like tipAngle. With fewer than two wheels down the help acts at any tilt,
  // so it also steadies the vehicle in a jump.
  if (GroundedWheels < 2 || tilt > tipAngle) {
    const Vec3 axis = Cross(up, Vec3::Up());
    const Vec3 spin = body->AngularVelocity();
    // The spin about the world's vertical is taken out, so the damping slows tipping without
    // resisting turns.
    const Vec3 tipping = spin - Vec3::Up() * Dot(spin, Vec3::Up());
    // The axis turns the body's up toward the world's; at 45 degrees of tilt the default strength
    // gives about 7.9 rad/s².
    const Vec3 correction = axis.Normalized() * (tilt * kDeg2Rad * uprightStrength);
    body->AddTorque(correction - tipping * uprightDamping, ForceMode::Acceleration);
  }
}

// Entries without a collider or a visual are passed over, so a wheel can work without being shown.
void ArcadeVehicleController::OnFrame() {
  for (Wheel& w : wheels) {
    WheelCollider* wheel = w.collider.Get();
    Object* visual = w.visual.Get();
    if (!wheel || !visual) continue;
    Vec3 position;
    Quat rotation;
    wheel->GetWorldPose(position, rotation);
    visual->transform.SetPositionAndRotation(position, rotation);
  }
}

void ArcadeVehicleController::Reflect(Reflector& r) {
  r.Field("PlayerControl", PlayerControl);
  r.Field("Handbrake", Handbrake);
  r.Field("ThrottleInput", ThrottleInput);
  r.Field("SteerInput", SteerInput);
  r.Field("IsReverse", IsReverse);
  r.Field("AgentObject", AgentObject);
  r.Field("readInput", readInput);
  r.Field("maxSteerAngle", maxSteerAngle);
  r.Field("highSpeedSteerFactor", highSpeedSteerFactor);
  r.Field("motorTorque", motorTorque);
  r.Field("brakeTorque", brakeTorque);
  r.Field("handbrakeTorque", handbrakeTorque);
  r.Field("coastBrakeTorque", coastBrakeTorque);
  r.Field("maxSpeed", maxSpeed);
  r.Field("maxReverseSpeed", maxReverseSpeed);
  r.Field("reverseSpeedThreshold", reverseSpeedThreshold);
  r.Field("downforce", downforce);
  r.Field("gripAssist", gripAssist);
  r.Field("uprightStrength", uprightStrength);
  r.Field("uprightDamping", uprightDamping);
  r.Field("tipAngle", tipAngle);
  // Only the number of wheels is exposed here, not the entries themselves.
  r.ReadOnly("WheelCount", ValueKind::Int,
             [this]() -> Value { return static_cast<int>(wheels.size()); });
  r.ReadOnly("SteerAngle", ValueKind::Float, [this]() -> Value { return SteerAngle; });
  r.ReadOnly("ForwardSpeed", ValueKind::Float, [this]() -> Value { return ForwardSpeed; });
  r.ReadOnly("AiSteering", ValueKind::Bool, [this]() -> Value { return AiSteering; });
  r.ReadOnly("GroundedWheels", ValueKind::Int, [this]() -> Value { return GroundedWheels; });
}

}  // namespace roam::platform
