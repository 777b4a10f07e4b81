#include "platform/controllers/car_physics_controller.h"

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

constexpr float kRpmToRadPerSecond = 2.0f * kPi / 60.0f;
const char* const kWheelSuffix[4] = {"FL", "FR", "RL", "RR"};

// The widest steer (degrees) the front tyres can use at a speed: the angle of the turn that
// takes all their side grip, plus half their slip angle of best grip. Turned further they
// only scrub and push the car wide, and a full lock at speed would throw it into a slide.
float GripSteerAngle(const WheelCollider& front, const WheelCollider& rear, Vec3 forward,
                     float gravity, float speed) {
  const float wheelBase = std::abs(Dot(front.WorldCenter() - rear.WorldCenter(), forward));
  const WheelFrictionCurve& side = front.sidewaysFriction;
  const float turn = side.extremumValue * side.stiffness * gravity;  // m/s² across
  const float v2 = std::max(speed * speed, 1e-4f);
  return (std::atan(wheelBase * turn / v2) + 0.5f * side.extremumSlip) * kRad2Deg;
}

}  // namespace

std::array<WheelCollider*, 4> CarPhysicsController::Wheels() const {
  return {wheelColliders[0].Get(), wheelColliders[1].Get(), wheelColliders[2].Get(),
          wheelColliders[3].Get()};
}

int CarPhysicsController::GroundedWheelCount() const {
  int count = 0;
  for (WheelCollider* wheel : Wheels()) {
    if (wheel && wheel->isGrounded()) ++count;
  }
  return count;
}

float CarPhysicsController::CurrentSpeed() const {
  RigidBody* body = body_.Get();
  return body ? body->Velocity().Magnitude() : 0.0f;
}

bool CarPhysicsController::IsDriven(int wheel) const {
  switch (driveType) {
    case CarDriveType::FrontWheelDrive:
      return wheel == kFrontLeft || wheel == kFrontRight;
    case CarDriveType::RearWheelDrive:
      return wheel == kRearLeft || wheel == kRearRight;
    case CarDriveType::FourWheelDrive:
      return true;
  }
  return false;
}

float CarPhysicsController::WheelRadius() const {
  for (int i = 0; i < 4; ++i) {
    if (IsDriven(i) && wheelColliders[i]) return std::max(0.05f, wheelColliders[i]->radius);
  }
  for (WheelCollider* wheel : Wheels()) {
    if (wheel) return std::max(0.05f, wheel->radius);
  }
  return 0.35f;
}

// The ratio between the top gear and the wheels that puts the red line at top speed.
float CarPhysicsController::FinalDrive() const {
  const float topGear = gearRatios.empty() ? 1.0f : std::max(0.05f, gearRatios.back());
  const float wheelAtTopSpeed = std::max(1.0f, topSpeed) / WheelRadius();  // rad/s
  return redlineRpm * kRpmToRadPerSecond / (wheelAtTopSpeed * topGear);
}

// Fraction of the peak torque at an engine speed: a gentle hump, 60 % at idle.
float CarPhysicsController::TorqueCurve(float rpm) const {
  const float peak = std::max(1.0f, peakTorqueRpm);
  const float idleOffset = (idleRpm - peak) / peak;
  const float k = idleOffset != 0 ? 0.4f / (idleOffset * idleOffset) : 0.0f;
  const float x = (rpm - peak) / peak;
  const float curve = std::max(0.2f, 1.0f - k * x * x);
  // Soft rev limiter over the last 3 % below the red line.
  const float limiter = Clamp01((redlineRpm - rpm) / (0.03f * std::max(1.0f, redlineRpm)));
  return curve * limiter;
}

void CarPhysicsController::UpdateGear(float rpmAtWheels, float dt) {
  if (CurrentGear <= 0 || gearRatios.empty()) return;
  shiftTimer_ = std::max(0.0f, shiftTimer_ - dt);
  CurrentGear = std::clamp(CurrentGear, 1, GearCount());
  if (shiftTimer_ > 0) return;
  const float range = std::max(1.0f, redlineRpm - idleRpm);
  const float finalDrive = FinalDrive();
  const float revsHere = (rpmAtWheels * gearRatios[CurrentGear - 1] * finalDrive - idleRpm) / range;
  if (revsHere > upshiftRevs && CurrentGear < GearCount()) {
    ++CurrentGear;
    shiftTimer_ = shiftTime;
  } else if (revsHere < downshiftRevs && CurrentGear > 1) {
    // Only drop a gear when the lower one would not be over the change-up point.
    const float lower = (rpmAtWheels * gearRatios[CurrentGear - 2] * finalDrive - idleRpm) / range;
    if (lower < upshiftRevs) {
      --CurrentGear;
      shiftTimer_ = shiftTime;
    }
  }
}

void CarPhysicsController::OnStart() {
  body_ = object().GetComponent<RigidBody>();
  if (RigidBody* body = body_.Get(); body && useCentreOfMass) body->SetCenterOfMass(centreOfMass);
}

void CarPhysicsController::Move(float steering, float throttle, bool handbrake) {
  if (!body_) body_ = object().GetComponent<RigidBody>();
  RigidBody* body = body_.Get();
  const float dt = world().FixedDeltaTime();
  steering = std::isnan(steering) ? 0.0f : Clamp(steering, -1.0f, 1.0f);
  throttle = std::isnan(throttle) ? 0.0f : Clamp(throttle, -1.0f, 1.0f);
  SteerInput = steering;
  ThrottleInput = throttle;
  HandbrakeInput = handbrake;

  const Vec3 velocity = body ? body->Velocity() : Vec3();
  ForwardSpeed = Dot(velocity, transform().Forward());
  const float speed = velocity.Magnitude();

  Pedals pedals = ReadPedals(throttle);
  int driven = 0;
  const float ratio = RunEngine(dt, driven);
  // Speed limits: no drive past top speed forward or the reverse limit backward.
  if (pedals.drive > 0 && ForwardSpeed >= topSpeed) pedals.drive = 0;
  if (pedals.drive < 0 && -ForwardSpeed >= maxReverseSpeed) pedals.drive = 0;
  if (handbrake) pedals.drive = 0;
  EngineLoad = std::abs(pedals.drive);
  const float engineOut = engineTorque * TorqueCurve(EngineRpm) * ratio * drivetrainEfficiency;
  const float perWheel = driven > 0 ? engineOut * pedals.drive / static_cast<float>(driven) : 0.0f;
  Steer(steering, dt);
  DriveWheels(perWheel, pedals, handbrake);
  if (body) {
    if (GroundedWheels > 0 && downforce > 0) {
      body->AddForce(-transform().Up() * (downforce * speed));
    }
    if (airDrag > 0 && speed > 0) body->AddForce(velocity * (-airDrag * speed));
  }
}

// Which way the driver wants to go, and whether that means braking first; the gear
// follows the direction.
CarPhysicsController::Pedals CarPhysicsController::ReadPedals(float throttle) {
  float drive = 0;
  float brake = 0;
  if (throttle > 0) {
    if (ForwardSpeed < -reverseSpeedThreshold) {
      brake = throttle;
    } else {
      drive = throttle;
      if (CurrentGear <= 0) CurrentGear = 1;
    }
  } else if (throttle < 0) {
    if (ForwardSpeed > reverseSpeedThreshold) {
      brake = -throttle;
    } else {
      drive = throttle;
      CurrentGear = -1;
    }
  } else if (CurrentGear < 0 && ForwardSpeed > reverseSpeedThreshold) {
    CurrentGear = 1;
  }
  if (CurrentGear == 0) CurrentGear = 1;
  BrakeInput = brake;

  return {drive, brake};
}

// Engine speed from the driven wheels: on the ground, from the speed they roll at (so a
// spinning wheel does not upset the gearbox); in the air, from their own spin. Returns
// the overall gear ratio and how many wheels are driven.
float CarPhysicsController::RunEngine(float dt, int& driven) {
  float wheelRpm = 0;
  driven = 0;
  bool drivenOnGround = false;
  for (int i = 0; i < 4; ++i) {
    if (!IsDriven(i) || !wheelColliders[i]) continue;
    wheelRpm += std::abs(wheelColliders[i]->rpm());
    drivenOnGround = drivenOnGround || wheelColliders[i]->isGrounded();
    ++driven;
  }
  if (driven > 0) wheelRpm /= static_cast<float>(driven);
  if (drivenOnGround) wheelRpm = std::abs(ForwardSpeed) / WheelRadius() / kRpmToRadPerSecond;
  UpdateGear(wheelRpm, dt);
  const float finalDrive = FinalDrive();
  const float ratio = CurrentGear < 0 ? reverseGearRatio * finalDrive
                      : gearRatios.empty()
                          ? finalDrive
                          : gearRatios[std::clamp(CurrentGear, 1, GearCount()) - 1] * finalDrive;
  EngineRpm = std::max(idleRpm, wheelRpm * ratio);
  Revs = Clamp01((EngineRpm - idleRpm) / std::max(1.0f, redlineRpm - idleRpm));
  return ratio;
}

// Steering narrows with speed and turns at a limited rate.
void CarPhysicsController::Steer(float steering, float dt) {
  const float speedFraction = Clamp01(std::abs(ForwardSpeed) / std::max(1.0f, topSpeed));
  float steerRange = Lerp(maxSteerAngle, highSpeedSteerAngle, speedFraction);
  WheelCollider* front = wheelColliders[kFrontLeft].Get();
  WheelCollider* rear = wheelColliders[kRearLeft].Get();
  if (front && rear) {
    steerRange =
        std::min(steerRange, GripSteerAngle(*front, *rear, transform().Forward(),
                                            PhysicsWorld::Of(world()).Gravity().Magnitude(),
                                            std::abs(ForwardSpeed)));
  }
  const float targetSteer = steering * steerRange;
  CurrentSteerAngle = MoveTowards(CurrentSteerAngle, targetSteer, steerSpeed * dt);
}

// The most torque a grounded tyre passes to the road now: what its grip holds on the load it
// carries, less what its sideways grip needs (a tyre at its slip angle of best grip, turning
// the car or sliding, has none left), and much less while the wheel spins or locks, until
// it rolls with the ground again; never less than `least` of its grip going straight.
// Negative when the wheel is in the air.
float CarPhysicsController::TyreTorqueLimit(int i, const WheelCollider& wheel, float least) {
  WheelHit hit;
  if (!wheel.GetGroundHit(hit)) {
    slipping_[i] = false;
    return -1;
  }
  const WheelFrictionCurve& grip = wheel.forwardFriction;
  const float slip = std::abs(hit.forwardSlip);
  if (slip > 0.5f) slipping_[i] = true;
  if (slip < 0.2f) slipping_[i] = false;
  const float mu = slipping_[i] ? grip.asymptoteValue * 0.6f : grip.extremumValue * slipMargin;
  const float peakSlip = wheel.sidewaysFriction.extremumSlip;
  const float cornering =
      peakSlip > 0 ? std::min(1.0f, std::abs(hit.sidewaysSlip) / peakSlip) : 0.0f;
  const float left = std::max(least, std::sqrt(1 - cornering * cornering));
  return hit.force * mu * grip.stiffness * wheel.radius * left;
}

// Motor and brake torque per wheel, with traction control, anti-lock brakes, engine braking
// and the handbrake on the rear wheels.
void CarPhysicsController::DriveWheels(float perWheel, const Pedals& pedals, bool handbrake) {
  const float drive = pedals.drive;
  const float brake = pedals.brake;
  GroundedWheels = 0;
  for (int i = 0; i < 4; ++i) {
    WheelCollider* wheel = wheelColliders[i].Get();
    if (!wheel) continue;
    if (wheel->isGrounded()) ++GroundedWheels;
    if (i == kFrontLeft || i == kFrontRight) wheel->steerAngle = CurrentSteerAngle;

    const float motor = IsDriven(i) ? perWheel : 0.0f;
    float brakeTorqueHere = brake * brakeTorque;
    // A spinning driven wheel or a locked braked one slides, and a sliding tyre has little
    // grip left sideways: the car would swap ends under power or slide on under braking.
    // A car sliding sideways still slows on its brakes.
    constexpr float kBrakeShareInASlide = 0.3f;
    float limit = -1;
    if (motor != 0) {
      limit = TyreTorqueLimit(i, *wheel, 0);
    } else if (brakeTorqueHere > 0) {
      limit = TyreTorqueLimit(i, *wheel, kBrakeShareInASlide);
    } else {
      slipping_[i] = false;
    }
    wheel->motorTorque = motor;
    if (limit >= 0) {
      wheel->motorTorque = Lerp(motor, Clamp(motor, -limit, limit), tractionControl);
      brakeTorqueHere = Lerp(brakeTorqueHere, std::min(brakeTorqueHere, limit), antiLock);
    }
    if (drive == 0 && brake == 0 && IsDriven(i)) brakeTorqueHere = engineBrakeTorque;
    if (handbrake && (i == kRearLeft || i == kRearRight)) {
      wheel->motorTorque = 0;
      brakeTorqueHere = std::max(brakeTorqueHere, handbrakeTorque);
    }
    wheel->brakeTorque = brakeTorqueHere;
  }
}

void CarPhysicsController::OnFrame() {
  for (int i = 0; i < 4; ++i) {
    WheelCollider* wheel = wheelColliders[i].Get();
    Object* mesh = wheelMeshes[i].Get();
    if (!wheel || !mesh) continue;
    Vec3 position;
    Quat rotation;
    wheel->GetWorldPose(position, rotation);
    mesh->transform.SetPositionAndRotation(position, rotation);
  }
}

void CarPhysicsController::Reflect(Reflector& r) {
  for (int i = 0; i < 4; ++i) {
    r.Field(std::string("wheelCollider") + kWheelSuffix[i], wheelColliders[i]);
    r.Field(std::string("wheelMesh") + kWheelSuffix[i], wheelMeshes[i]);
  }
  r.Computed(
      "driveType", ValueKind::Int, [this]() -> Value { return static_cast<int>(driveType); },
      [this](const Value& value, std::string& error) {
        const int* v = std::get_if<int>(&value);
        if (!v || *v < 0 || *v > 2) {
          error = "expected 0 (front), 1 (rear) or 2 (four-wheel drive)";
          return false;
        }
        driveType = static_cast<CarDriveType>(*v);
        return true;
      });
  r.Field("useCentreOfMass", useCentreOfMass);
  r.Field("centreOfMass", centreOfMass);
  r.Field("maxSteerAngle", maxSteerAngle);
  r.Field("highSpeedSteerAngle", highSpeedSteerAngle);
  r.Field("steerSpeed", steerSpeed);
  r.Field("topSpeed", topSpeed);
  r.Field("maxReverseSpeed", maxReverseSpeed);
  r.Field("reverseSpeedThreshold", reverseSpeedThreshold);
  r.Field("engineTorque", engineTorque);
  r.Field("idleRpm", idleRpm);
  r.Field("peakTorqueRpm", peakTorqueRpm);
  r.Field("redlineRpm", redlineRpm);
  r.Field("reverseGearRatio", reverseGearRatio);
  r.Field("drivetrainEfficiency", drivetrainEfficiency);
  r.Field("upshiftRevs", upshiftRevs);
  r.Field("downshiftRevs", downshiftRevs);
  r.Field("shiftTime", shiftTime);
  r.Field("brakeTorque", brakeTorque);
  r.Field("handbrakeTorque", handbrakeTorque);
  r.Field("engineBrakeTorque", engineBrakeTorque);
  r.Field("tractionControl", tractionControl);
  r.Field("antiLock", antiLock);
  r.Field("slipMargin", slipMargin);
  r.Field("downforce", downforce);
  r.Field("airDrag", airDrag);
  r.ReadOnly("GearCount", ValueKind::Int, [this]() -> Value { return GearCount(); });
  r.ReadOnly("SteerInput", ValueKind::Float, [this]() -> Value { return SteerInput; });
  r.ReadOnly("ThrottleInput", ValueKind::Float, [this]() -> Value { return ThrottleInput; });
  r.ReadOnly("BrakeInput", ValueKind::Float, [this]() -> Value { return BrakeInput; });
  r.ReadOnly("HandbrakeInput", ValueKind::Bool, [this]() -> Value { return HandbrakeInput; });
  r.ReadOnly("CurrentSteerAngle", ValueKind::Float,
             [this]() -> Value { return CurrentSteerAngle; });
  r.ReadOnly("CurrentGear", ValueKind::Int, [this]() -> Value { return CurrentGear; });
  r.ReadOnly("EngineRpm", ValueKind::Float, [this]() -> Value { return EngineRpm; });
  r.ReadOnly("Revs", ValueKind::Float, [this]() -> Value { return Revs; });
  r.ReadOnly("EngineLoad", ValueKind::Float, [this]() -> Value { return EngineLoad; });
  r.ReadOnly("ForwardSpeed", ValueKind::Float, [this]() -> Value { return ForwardSpeed; });
  r.ReadOnly("CurrentSpeed", ValueKind::Float, [this]() -> Value { return CurrentSpeed(); });
  r.ReadOnly("SpeedKmh", ValueKind::Float, [this]() -> Value { return SpeedKmh(); });
  r.ReadOnly("GroundedWheels", ValueKind::Int, [this]() -> Value { return GroundedWheelCount(); });
}

}  // namespace roam::platform
