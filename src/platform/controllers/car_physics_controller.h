#pragma once

#include <array>
#include <vector>

#include "platform/math/vec3.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam::platform {

class Reflector;
class RigidBody;
class WheelCollider;

enum class CarDriveType { FrontWheelDrive = 0, RearWheelDrive = 1, FourWheelDrive = 2 };

// The car physics controller: a four-wheel car on wheel colliders with an engine, an
// automatic gearbox and a torque curve. Its input component (CarUserControl) calls Move
// once per physics step; the audio, damage and camera modules read it.
//
// The engine turns at the driven wheels' speed times the gear's ratio (never below idle);
// its torque follows a curve that peaks at `peakTorqueRpm`, and a rev limiter cuts it at
// the red line. The final drive is worked out from `topSpeed`, so the top gear reaches the
// red line at exactly that speed, and no drive torque is given above it.
//
// Set-up fields are lower-case; the state it publishes each step is PascalCase.
class CarPhysicsController : public Component {
  ROAM_COMPONENT(CarPhysicsController)
 public:
  enum WheelIndex { kFrontLeft = 0, kFrontRight = 1, kRearLeft = 2, kRearRight = 3 };

  // Front-left, front-right, rear-left, rear-right.
  std::array<Ref<WheelCollider>, 4> wheelColliders;
  // Visual wheels, same order; each frame they take their collider's world pose.
  std::array<Ref<Object>, 4> wheelMeshes;

  CarDriveType driveType = CarDriveType::RearWheelDrive;
  // Centre of mass in the car's local space, set on the body at start when `useCentreOfMass`.
  bool useCentreOfMass = true;
  Vec3 centreOfMass{0, -0.35f, 0.1f};

  float maxSteerAngle = 32;         // degrees at a standstill
  float highSpeedSteerAngle = 7;    // degrees at top speed (steering narrows with speed)
  float steerSpeed = 180;           // degrees per second the front wheels turn at most
  float topSpeed = 50;              // m/s
  float maxReverseSpeed = 10;       // m/s
  float reverseSpeedThreshold = 1;  // m/s: below this a negative throttle reverses

  // Engine and gearbox.
  float engineTorque = 420;  // N·m at the peak of the curve
  float idleRpm = 900;
  float peakTorqueRpm = 4500;
  float redlineRpm = 7000;
  // Forward gears, as multiples of the top gear's ratio (the last entry should be 1).
  std::vector<float> gearRatios{3.1f, 2.15f, 1.6f, 1.25f, 1.0f};
  float reverseGearRatio = 3.0f;
  float drivetrainEfficiency = 0.9f;
  float upshiftRevs = 0.88f;    // normalised revs (0 idle .. 1 red line) to change up
  float downshiftRevs = 0.42f;  // and down; the gap keeps it from hunting
  float shiftTime = 0.35f;      // s between gear changes

  float brakeTorque = 2800;       // N·m per wheel at full brake
  float handbrakeTorque = 12000;  // N·m on each rear wheel
  float engineBrakeTorque = 60;   // N·m per driven wheel with the throttle released
  // 0 off .. 1 full: a driven wheel gets no more torque than `slipMargin` of what its tyre
  // holds on the load it carries, and much less once it spins, until it grips again.
  float tractionControl = 1;
  // 0 off .. 1 full: the same limit on each wheel's brake, so braking never locks a wheel
  // and the car keeps pointing where it goes (the handbrake still locks the rear).
  float antiLock = 1;
  float slipMargin = 0.9f;
  float downforce = 60;  // N per m/s of speed, while on the ground
  float airDrag = 0.4f;  // N per (m/s)²

  // Called by the input component once per physics step. steering and throttle −1..1: a
  // negative throttle brakes while the car rolls forward and reverses once it is slow; a
  // positive one brakes while it rolls backward. The handbrake locks the rear wheels.
  void Move(float steering, float throttle, bool handbrake);

  // The four wheels' colliders (null where none is set), front-left first.
  std::array<WheelCollider*, 4> Wheels() const;
  int GroundedWheelCount() const;

  // State of the last Move.
  float SteerInput = 0;
  float ThrottleInput = 0;
  float BrakeInput = 0;  // 0..1, from the throttle or from driving against the motion
  bool HandbrakeInput = false;
  float CurrentSteerAngle = 0;  // degrees
  int CurrentGear = 1;          // 1.. forward, 0 neutral, −1 reverse
  float EngineRpm = 0;
  float Revs = 0;          // 0 at idle .. 1 at the red line
  float EngineLoad = 0;    // 0..1, how hard the engine is pushed
  float ForwardSpeed = 0;  // m/s along the car's forward axis, negative backing up
  int GroundedWheels = 0;

  float CurrentSpeed() const;  // m/s, magnitude of the body's velocity
  float SpeedKmh() const { return CurrentSpeed() * 3.6f; }
  int GearCount() const { return static_cast<int>(gearRatios.size()); }
  bool IsReversing() const { return CurrentGear < 0; }
  RigidBody* Body() const { return body_.Get(); }

  void OnStart() override;
  void OnFrame() override;
  void Reflect(Reflector& reflector) override;

 private:
  struct Pedals {
    float drive = 0;  // -1..1, toward the gear's direction
    float brake = 0;  // 0..1
  };
  Pedals ReadPedals(float throttle);
  float RunEngine(float dt, int& driven);
  void Steer(float steering, float dt);
  void DriveWheels(float perWheel, const Pedals& pedals, bool handbrake);
  float TyreTorqueLimit(int wheel, const WheelCollider& collider, float least);
  bool IsDriven(int wheel) const;
  float WheelRadius() const;
  float FinalDrive() const;
  float TorqueCurve(float rpm) const;
  void UpdateGear(float rpmAtWheels, float dt);

  Ref<RigidBody> body_;
  std::array<bool, 4> slipping_{};
  float shiftTimer_ = 0;
};

}  // namespace roam::platform
