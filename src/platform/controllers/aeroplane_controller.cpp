/*
 * Simulates flight by adding forces and torques to a rigid body, without setting its position or
 * velocity directly. One call to Move does a whole step: it limits the inputs, advances the
 * throttle lever, sets the wheels, measures angles and height, then works out thrust, drag, lift,
 * side force and turning torque from a single reading of the body's velocity. The lever carries
 * over between calls and advances by one fixed time step in each, so a second call within the same
 * physics step would move it twice as far and add the forces twice.
 */
#include "platform/controllers/aeroplane_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/math/mathf.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"

namespace roam::platform {
namespace {

// NaN becomes 0 because Throttle is built up from step to step: a single NaN added to it could
// stay there.
float CleanInput(float v) {
  return std::isnan(v) ? 0.0f : Clamp(v, -1.0f, 1.0f);
}

}  // namespace

void AeroplaneController::OnStart() {
  body_ = object().GetComponent<RigidBody>();
}

// The lever itself goes to 0, so the engine stays off until a later Move with positive throttle
// opens it again. EnginePower is cleared too, so readers see the cut before the next Move
// recomputes it.
void AeroplaneController::Immobilize() {
  Throttle = 0;
  EnginePower = 0;
}

// Starts from the height above 0 and replaces it with the distance to the first hit that isn't the
// aeroplane's own body. The loop stops at that hit, so the result is the nearest surface only if
// the hits are ordered nearest first.
void AeroplaneController::MeasureAltitude() {
  const Vec3 position = transform().Position();
  Altitude = position.y;
  const auto hits = PhysicsWorld::Of(world()).RaycastAll(position, Vec3::Down(), maxAltitudeProbe);
  for (const RaycastHit& hit : hits) {
    if (hit.rigidBody && hit.rigidBody == body_.Get()) continue;
    Altitude = hit.distance;
    return;
  }
}

void AeroplaneController::Move(float roll, float pitch, float yaw, float throttle, bool airBrakes) {
  RollInput = CleanInput(roll);
  PitchInput = CleanInput(pitch);
  YawInput = CleanInput(yaw);
  ThrottleInput = CleanInput(throttle);
  AirBrakes = airBrakes;

  const float dt = world().FixedDeltaTime();
  // With the default speed of 0.5 and a step of 0.02 s, full input moves the lever 0.01 per call,
  // so it takes 100 calls, or 2 seconds, from closed to open.
  Throttle = Clamp01(Throttle + ThrottleInput * throttleChangeSpeed * dt);
  EnginePower = Throttle * maxEnginePower;

  for (const auto& ref : steeringWheels) {
    if (WheelCollider* wheel = ref.Get()) wheel->steerAngle = YawInput * wheelSteerAngle;
  }
  for (const auto& ref : brakeWheels) {
    if (WheelCollider* wheel = ref.Get()) {
      wheel->motorTorque = 0;
      wheel->brakeTorque = AirBrakes ? wheelBrakeTorque : 0.0f;
    }
  }

  // Looks again in case the body wasn't there at start. Without one, the lever, wheels, angles and
  // altitude are still updated, and only the forces are left out.
  if (!body_) body_ = object().GetComponent<RigidBody>();
  RigidBody* body = body_.Get();
  const Transform& t = transform();
  const Vec3 forward = t.Forward();
  const Vec3 up = t.Up();
  const Vec3 right = t.Right();
  // With the right wing 30 degrees down, right.y is -0.5 and the angle is 30. The clamp keeps a
  // rounding error just past 1 from turning asin into NaN. Asin covers only ±90 degrees, so a
  // plane rolled fully upside down reads 0 again.
  RollAngle = std::asin(Clamp(-right.y, -1.0f, 1.0f)) * kRad2Deg;
  PitchAngle = std::asin(Clamp(-forward.y, -1.0f, 1.0f)) * kRad2Deg;
  MeasureAltitude();
  if (!body) return;

  const Vec3 velocity = body->Velocity();
  const float speed = velocity.Magnitude();
  ForwardSpeed = std::max(0.0f, Dot(velocity, forward));
  const float airFactor = Clamp01(ForwardSpeed / std::max(1.0f, controlSpeed));

  // Thrust along the nose (backwards in reverse) and drag along the flight path.
  body->AddForce(forward * (Reverse ? -EnginePower : EnginePower));
  const float drag = dragCoefficient * (AirBrakes ? airBrakesEffect : 1.0f);
  // Multiplying the velocity vector by the speed makes the drag grow with its square: at 10 m/s
  // with a coefficient of 0.9 it is 90 N.
  if (speed > 0) body->AddForce(velocity * (-drag * speed));

  // The wings lift at right angles to the flight path, with the airspeed squared and the
  // angle of attack; the fin and fuselage push against sideslip. The weathervane turns the
  // nose toward the flight path, so without pitch input the aeroplane settles at the speed
  // where its lift at zero angle of attack carries it: faster it climbs, slower it sinks.
  if (speed > 0.5f) {
    // The speed test above keeps this division away from zero and from the erratic directions of a
    // body almost at rest.
    const Vec3 path = velocity / speed;
    const float along = Dot(velocity, forward);
    // Positive when the body moves toward its own underside, as when sinking with the nose level.
    // The floor of 0.1 keeps the angle within ±90 degrees even when the body moves backwards.
    const float attack = std::atan2(-Dot(velocity, up), std::max(along, 0.1f));  // rad
    const float slip = std::atan2(Dot(velocity, right), std::max(along, 0.1f));
    const float pressure = liftCoefficient * ForwardSpeed * ForwardSpeed;
    // At 35 m/s the pressure is 30 × 1225 = 36750; an attack of 0.1 rad gives a coefficient of
    // 0.35 + 0.4 = 0.75, so about 27560 N. The cap of 1.2 is reached at about 0.21 rad, 12
    // degrees.
    const float lift = pressure * Clamp(zeroAngleLift + liftSlope * attack, -maxLiftCoefficient,
                                        maxLiftCoefficient);
    const float side = -pressure * Clamp(sideForceSlope * slip, -1.0f, 1.0f);
    // The order of the factors matters: in level flight path × right points up, and liftAxis ×
    // path points right. Swapping either pair would reverse its force.
    const Vec3 liftAxis = Cross(path, right).Normalized();
    const Vec3 sideAxis = Cross(liftAxis, path).Normalized();
    body->AddForce(liftAxis * lift + sideAxis * side);

    const Vec3 axis = Cross(forward, path);
    const float alignment = Dot(path, forward);
    // Skipped when moving backwards, and when nose and path nearly coincide, where the cross
    // product is too short to give a usable axis.
    if (alignment > 0 && axis.SqrMagnitude() > 1e-10f) {
      const float angle = std::acos(Clamp(alignment, -1.0f, 1.0f));
      body->AddTorque(axis.Normalized() * (angle * weathervaneEffect * airFactor * airFactor),
                      ForceMode::Acceleration);
    }
  }

  // Control surfaces. Roll right is a turn about −forward (+forward lifts the right wing).
  const float bank = RollAngle * kDeg2Rad;
  Vec3 torque = -forward * (RollInput * rollEffect * airFactor) +
                right * (PitchInput * pitchEffect * airFactor) +
                up * (YawInput * yawEffect * std::max(lowSpeedYawFactor, airFactor));
  // A bank to the right is positive and turns the nose right; 30 degrees gives half of
  // bankedTurnEffect at full airspeed.
  torque += up * (std::sin(bank) * bankedTurnEffect * airFactor);
  // Inputs below 0.05 count as a centred stick, so slight stick noise doesn't switch the levelling
  // off.
  if (std::abs(RollInput) < 0.05f) torque += forward * (bank * autoRollLevel * airFactor);
  body->AddTorque(torque, ForceMode::Acceleration);
}

// Throttle can be written because Move continues from its value; the inputs and the other
// measurements are read-only, since each Move works them out again or takes them from its
// arguments.
void AeroplaneController::Reflect(Reflector& r) {
  r.Field("maxEnginePower", maxEnginePower);
  r.Field("throttleChangeSpeed", throttleChangeSpeed);
  r.Field("liftCoefficient", liftCoefficient);
  r.Field("zeroAngleLift", zeroAngleLift);
  r.Field("liftSlope", liftSlope);
  r.Field("maxLiftCoefficient", maxLiftCoefficient);
  r.Field("sideForceSlope", sideForceSlope);
  r.Field("dragCoefficient", dragCoefficient);
  r.Field("airBrakesEffect", airBrakesEffect);
  r.Field("controlSpeed", controlSpeed);
  r.Field("rollEffect", rollEffect);
  r.Field("pitchEffect", pitchEffect);
  r.Field("yawEffect", yawEffect);
  r.Field("lowSpeedYawFactor", lowSpeedYawFactor);
  r.Field("bankedTurnEffect", bankedTurnEffect);
  r.Field("autoRollLevel", autoRollLevel);
  r.Field("weathervaneEffect", weathervaneEffect);
  r.Field("maxAltitudeProbe", maxAltitudeProbe);
  r.Field("wheelSteerAngle", wheelSteerAngle);
  r.Field("wheelBrakeTorque", wheelBrakeTorque);
  r.Field("Reverse", Reverse);
  r.ReadOnly("RollInput", ValueKind::Float, [this]() -> Value { return RollInput; });
  r.ReadOnly("PitchInput", ValueKind::Float, [this]() -> Value { return PitchInput; });
  r.ReadOnly("YawInput", ValueKind::Float, [this]() -> Value { return YawInput; });
  r.ReadOnly("ThrottleInput", ValueKind::Float, [this]() -> Value { return ThrottleInput; });
  r.ReadOnly("AirBrakes", ValueKind::Bool, [this]() -> Value { return AirBrakes; });
  r.Field("Throttle", Throttle);
  r.ReadOnly("EnginePower", ValueKind::Float, [this]() -> Value { return EnginePower; });
  r.ReadOnly("ForwardSpeed", ValueKind::Float, [this]() -> Value { return ForwardSpeed; });
  r.ReadOnly("Altitude", ValueKind::Float, [this]() -> Value { return Altitude; });
  r.ReadOnly("RollAngle", ValueKind::Float, [this]() -> Value { return RollAngle; });
  r.ReadOnly("PitchAngle", ValueKind::Float, [this]() -> Value { return PitchAngle; });
  r.Call("Immobilize", [this] { Immobilize(); });
}

}  // namespace roam::platform
