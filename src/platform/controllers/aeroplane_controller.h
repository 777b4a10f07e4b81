#pragma once

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam::platform {

class Reflector;
class RigidBody;
class WheelCollider;

// The aeroplane flight controller. Everything goes through Move, once per physics step
// (the four-axis user control calls it; so does a seaplane's float on the water):
//
//   Move(roll, pitch, yaw, throttle, airBrakes), each input −1..1.
//
// - throttle works the engine lever: a positive value opens it, a negative one closes it
//   (at `throttleChangeSpeed` per second at full deflection), 0 leaves it where it is;
//   −1 therefore winds the engine down to off. Throttle (0..1) is the lever's position and
//   EnginePower the thrust it gives, along the nose, or backwards while `Reverse` is set.
// - roll (positive: right wing down), pitch (positive: nose down, the stick pushed
//   forward) and yaw (positive: nose right) turn the body; their effect grows with
//   airspeed, up to full at `controlSpeed`. Yaw keeps a part of its effect at low speed,
//   so a hull on the water or a plane on its wheels can still be turned.
// - The wings lift at right angles to the flight path with liftCoefficient × airspeed² ×
//   (zeroAngleLift + liftSlope × angle of attack), the coefficient held within
//   ±maxLiftCoefficient; the fin and fuselage push against sideslip. The weathervane turns
//   the nose onto the flight path, so with the stick centred the aeroplane settles near
//   the speed at which zeroAngleLift carries its weight (about 34 m/s for the kit): with
//   more power it climbs, with the engine off it glides down. Pitch input holds the nose
//   above or below the path for more or less lift. Banking turns the nose; without roll
//   input the wings level themselves slowly.
// - Air brakes multiply the drag and, on the ground, brake the wheels in `brakeWheels`.
//
// Move needs no wheels: it acts on the rigid body only. The optional wheel lists let a
// plane on wheel colliders steer its nose wheel with yaw and hold its wheels with the air
// brakes.
class AeroplaneController : public Component {
  ROAM_COMPONENT(AeroplaneController)
 public:
  float maxEnginePower = 5000;       // N of thrust at full throttle
  float throttleChangeSpeed = 0.5f;  // lever travel per second at full throttle input
  float liftCoefficient = 30;        // N per (m/s)² of airspeed for a lift coefficient of 1
  float zeroAngleLift = 0.35f;       // lift coefficient with the nose on the flight path
  float liftSlope = 4;               // lift coefficient per radian of angle of attack
  float maxLiftCoefficient = 1.2f;
  float sideForceSlope = 1.5f;      // side-force coefficient per radian of sideslip
  float dragCoefficient = 0.9f;     // N per (m/s)² along the flight path
  float airBrakesEffect = 3;        // drag multiplier with the air brakes out
  float controlSpeed = 35;          // m/s at which the controls have full effect
  float rollEffect = 2.5f;          // rad/s² at full roll input
  float pitchEffect = 1.4f;         // rad/s²
  float yawEffect = 0.6f;           // rad/s²
  float lowSpeedYawFactor = 0.35f;  // share of the yaw effect left at a standstill
  float bankedTurnEffect = 0.8f;    // rad/s² of yaw at 90 degrees of bank
  float autoRollLevel = 1.5f;       // rad/s² per radian of bank, without roll input
  float weathervaneEffect = 4;      // rad/s² per radian between nose and flight path
  float maxAltitudeProbe = 2000;    // m, how far down Altitude looks for the ground

  // Optional wheels: steered with yaw, braked by the air brakes.
  std::vector<Ref<WheelCollider>> steeringWheels;
  std::vector<Ref<WheelCollider>> brakeWheels;
  float wheelSteerAngle = 25;     // degrees at full yaw
  float wheelBrakeTorque = 4000;  // N·m per wheel with the air brakes out

  // Flag the game sets: apply the engine force backwards.
  bool Reverse = false;

  // Inputs of the last Move.
  float RollInput = 0;
  float PitchInput = 0;
  float YawInput = 0;
  float ThrottleInput = 0;
  bool AirBrakes = false;
  // State.
  float Throttle = 0;      // 0..1, the engine lever
  float EnginePower = 0;   // N of thrust now
  float ForwardSpeed = 0;  // m/s along the nose (never negative)
  float Altitude = 0;      // m above the ground below (or above height 0 over nothing)
  float RollAngle = 0;     // degrees, positive right wing down
  float PitchAngle = 0;    // degrees, positive nose down

  void Move(float roll, float pitch, float yaw, float throttle, bool airBrakes);
  // Cuts the engine at once (Throttle and EnginePower 0).
  void Immobilize();

  RigidBody* Body() const { return body_.Get(); }

  void OnStart() override;
  void Reflect(Reflector& reflector) override;

 private:
  void MeasureAltitude();

  Ref<RigidBody> body_;
};

}  // namespace roam::platform
