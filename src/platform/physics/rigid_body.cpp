#include "platform/physics/rigid_body.h"

#include "platform/physics/detail/physics_scene.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"

namespace roam::platform {

RigidBody::RigidBody() = default;

RigidBody::~RigidBody() {
  if (record_) {
    if (auto* physics = world().FindService<PhysicsWorld>()) physics->scene().Remove(*this);
  }
}

void RigidBody::SetVelocity(Vec3 velocity) {
  velocity_ = velocity;
  wakeRequested_ = true;
}

void RigidBody::SetAngularVelocity(Vec3 angularVelocity) {
  angularVelocity_ = angularVelocity;
  wakeRequested_ = true;
}

Vec3 RigidBody::CenterOfMass() const {
  return customCenterOfMass_ ? centerOfMass_ : autoCenterOfMass_;
}

void RigidBody::SetCenterOfMass(Vec3 localPoint, bool keepInertiaTensor) {
  if (keepInertiaTensor && !customInertia_) {
    // The tensor the colliders give now, even before the body's first step.
    if (auto* physics = record_ ? world().FindService<PhysicsWorld>() : nullptr) {
      physics->scene().ComputeMassProperties(*record_);
    }
    inertia_ = InertiaTensor();
    customInertia_ = true;
  }
  centerOfMass_ = localPoint;
  customCenterOfMass_ = true;
  // Recompute the automatic tensor about the new centre now, so readers see it at once.
  if (record_ && !customInertia_) {
    if (auto* physics = world().FindService<PhysicsWorld>()) {
      physics->scene().ComputeMassProperties(*record_);
    }
  }
  wakeRequested_ = true;
}

void RigidBody::ResetCenterOfMass() {
  customCenterOfMass_ = false;
  wakeRequested_ = true;
}

Vec3 RigidBody::WorldCenterOfMass() const {
  return transform().TransformPoint(CenterOfMass());
}

Vec3 RigidBody::InertiaTensor() const {
  return customInertia_ ? inertia_ : autoInertia_;
}

void RigidBody::SetInertiaTensor(Vec3 tensor) {
  inertia_ = tensor;
  customInertia_ = true;
  wakeRequested_ = true;
}

void RigidBody::ResetInertiaTensor() {
  customInertia_ = false;
  wakeRequested_ = true;
}

void RigidBody::AddForce(Vec3 force, ForceMode mode) {
  pending_.push_back({force, Vec3(), mode, false, false});
  wakeRequested_ = true;
}

void RigidBody::AddRelativeForce(Vec3 force, ForceMode mode) {
  AddForce(transform().TransformDirection(force), mode);
}

void RigidBody::AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
  pending_.push_back({force, worldPoint, mode, false, true});
  wakeRequested_ = true;
}

void RigidBody::AddTorque(Vec3 torque, ForceMode mode) {
  pending_.push_back({torque, Vec3(), mode, true, false});
  wakeRequested_ = true;
}

void RigidBody::AddRelativeTorque(Vec3 torque, ForceMode mode) {
  AddTorque(transform().TransformDirection(torque), mode);
}

Vec3 RigidBody::GetPointVelocity(Vec3 worldPoint) const {
  return velocity_ + Cross(angularVelocity_, worldPoint - WorldCenterOfMass());
}

Vec3 RigidBody::GetRelativePointVelocity(Vec3 localPoint) const {
  return GetPointVelocity(transform().TransformPoint(localPoint));
}

void RigidBody::MovePosition(Vec3 position) {
  hasMovePosition_ = true;
  movePosition_ = position;
  wakeRequested_ = true;
}

void RigidBody::MoveRotation(Quat rotation) {
  hasMoveRotation_ = true;
  moveRotation_ = rotation.Normalized();
  wakeRequested_ = true;
}

void RigidBody::Sleep() {
  sleepRequested_ = true;
  wakeRequested_ = false;
}

void RigidBody::WakeUp() {
  wakeRequested_ = true;
  sleepRequested_ = false;
}

void RigidBody::InterpolatedPose(float alpha, Vec3& position, Quat& rotation) const {
  if (!interpolate) {
    position = transform().Position();
    rotation = transform().Rotation();
    return;
  }
  position = Lerp(previousPosition_, latestPosition_, alpha);
  rotation = Slerp(previousRotation_, latestRotation_, alpha);
}

void RigidBody::Reflect(Reflector& reflector) {
  reflector.Field("mass", mass);
  reflector.Field("drag", drag);
  reflector.Field("angularDrag", angularDrag);
  reflector.Field("useGravity", useGravity);
  reflector.Field("isKinematic", isKinematic);
  reflector.Field("interpolate", interpolate);
  reflector.Field("constraints", constraints);
  reflector.Field("maxAngularVelocity", maxAngularVelocity);
  reflector.Field("continuousCollision", continuousCollision);
  reflector.Computed(
      "velocity", ValueKind::Vec3, [this]() -> Value { return Velocity(); },
      [this](const Value& value, std::string& error) {
        const auto* v = std::get_if<Vec3>(&value);
        if (!v) {
          error = "expected a vector";
          return false;
        }
        SetVelocity(*v);
        return true;
      });
  reflector.Computed(
      "angularVelocity", ValueKind::Vec3, [this]() -> Value { return AngularVelocity(); },
      [this](const Value& value, std::string& error) {
        const auto* v = std::get_if<Vec3>(&value);
        if (!v) {
          error = "expected a vector";
          return false;
        }
        SetAngularVelocity(*v);
        return true;
      });
  reflector.Computed(
      "centerOfMass", ValueKind::Vec3, [this]() -> Value { return CenterOfMass(); },
      [this](const Value& value, std::string& error) {
        const auto* v = std::get_if<Vec3>(&value);
        if (!v) {
          error = "expected a vector";
          return false;
        }
        SetCenterOfMass(*v);
        return true;
      });
  reflector.ReadOnly("isSleeping", ValueKind::Bool, [this]() -> Value { return IsSleeping(); });
}

void RigidBody::OnEnable() {
  PhysicsWorld::Of(world()).scene().Add(*this);
}

void RigidBody::OnDisable() {
  if (auto* physics = world().FindService<PhysicsWorld>()) physics->scene().Remove(*this);
}

}  // namespace roam::platform
