#pragma once

#include <string>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam::platform {

class Joystick;
class Reflector;
class RigidBody;
class Slider;

// The helicopter flight controller. Its lift follows the game's engine slider:
//
// Each physics step, with HasDriver set and Health > 0, EngineForce is first held within
// [minEngineForce, maxEngineForce] (10..200) and then changed by the engine input e, the
// value of EngineSlider: by e when e > 0, by 2 × e when e ≤ 0. So the slider is a rate: at
// 0 the force stays, above it climbs, below it falls twice as fast. Without a driver, or
// at Health ≤ 0, EngineForce is 0 and no tilt control acts.
//
// The rotor lifts along the body's up axis with EngineForce × liftFactor newtons, where
// liftFactor = mass × g / hoverEngineForce: at EngineForce = hoverEngineForce (105, the
// middle of the range) the lift carries the weight, so the slider at 0 there hovers and
// pushed up climbs.
//
// Tilt control: pitch (positive: nose down, forward flight) and roll (positive: right
// side down) steer the body toward a tilt of up to maxTilt degrees, and add a push along
// the ground in the tilt's direction; yaw turns it. They come from TiltStick (x roll,
// y pitch) and YawStick (x yaw) while those on-screen sticks are held or deflected, else
// from the input axes and keys named below.
//
// Health is written by the game (the vehicle manager copies the vehicle's health in each
// frame); a helicopter nobody manages keeps the default 1 and flies.
class HelicopterController : public Component {
  ROAM_COMPONENT(HelicopterController)
 public:
  bool HasDriver = false;
  float EngineForce = 0;
  float Health = 1;
  Ref<Slider> EngineSlider;
  Ref<Joystick> TiltStick;
  Ref<Joystick> YawStick;

  float minEngineForce = 10;
  float maxEngineForce = 200;
  float hoverEngineForce = 105;  // the engine force whose lift equals the weight
  float maxTilt = 22;            // degrees
  float tiltStrength = 6;        // rad/s² per radian from the wanted tilt
  float tiltDamping = 4;         // 1/s on the tilting rotation
  float moveAcceleration = 9;    // m/s² along the ground at full tilt input
  float maxYawRate = 70;         // degrees per second
  float yawStrength = 4;         // 1/s toward the wanted yaw rate

  // The main rotor's visual: it spins about its up axis with the engine force, at
  // `rotorSpeed` degrees per second at the hover force.
  Ref<Object> rotor;
  float rotorSpeed = 900;

  // Fallbacks when the sticks are not live (and when no slider is set).
  std::string pitchAxis = "Vertical";
  std::string rollAxis = "Horizontal";
  std::string yawLeftKey = "Q";
  std::string yawRightKey = "E";
  std::string engineUpKey = "R";    // engine input +1 when no slider is set
  std::string engineDownKey = "F";  // engine input −1 when no slider is set

  // Inputs used by the last step.
  float EngineInput = 0;
  float PitchInput = 0;
  float RollInput = 0;
  float YawInput = 0;

  // Lift in newtons per unit of EngineForce for this body.
  float LiftFactor() const;
  float Lift() const { return EngineForce * LiftFactor(); }
  bool EngineRunning() const { return HasDriver && Health > 0; }
  RigidBody* Body() const { return body_.Get(); }

  void OnStart() override;
  void OnPhysicsStep() override;
  void OnFrame() override;
  void Reflect(Reflector& reflector) override;

 private:
  void ReadInputs();

  Ref<RigidBody> body_;
};

}  // namespace roam::platform
