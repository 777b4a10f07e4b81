/*
 * Holds a rigid body's velocities, mass properties and queued forces, and hands them to the
 * physics scene through a record. Setters change the fields, ask for a wake and mark the record as
 * changed. Enabling adds the body to the scene; disabling or destroying it takes it out. Centre of
 * mass and inertia tensor each have an automatic and a custom value, with a flag choosing which
 * one readers get.
 */
#include "platform/physics/rigid_body.h"

#include "platform/physics/detail/physics_scene.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"

namespace roam::platform {

RigidBody::RigidBody() = default;

RigidBody::~RigidBody() {
  if (record_) {
    // FindService can give null, unlike Of, which creates the physics world on first use; then
    // there is no scene to leave.
    if (auto* physics = world().FindService<PhysicsWorld>()) physics->scene().Remove(*this);
  }
}

void RigidBody::SetVelocity(Vec3 velocity) {
  velocity_ = velocity;
  RequestWake();
}

void RigidBody::SetAngularVelocity(Vec3 angularVelocity) {
  angularVelocity_ = angularVelocity;
  RequestWake();
}

Vec3 RigidBody::CenterOfMass() const {
  return customCenterOfMass_ ? centerOfMass_ : autoCenterOfMass_;
}

// The automatic tensor depends on the centre of mass. To keep it, the present tensor is stored as
// a custom one before the centre moves, and automatic results are then ignored until
// ResetInertiaTensor.
void RigidBody::SetCenterOfMass(Vec3 localPoint, bool keepInertiaTensor) {
  if (keepInertiaTensor && !customInertia_) {
    // The tensor the colliders give now, even before the body's first step.
    if (auto* physics = record_ ? world().FindService<PhysicsWorld>() : nullptr) {
      physics->scene().ComputeMassProperties(*record_);
    }
    // Must come before the flag is set: InertiaTensor() still returns the automatic value here,
    // but afterwards would return inertia_ itself.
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
  RequestWake();
}

void RigidBody::ResetCenterOfMass() {
  customCenterOfMass_ = false;
  RequestWake();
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
  RequestWake();
}

void RigidBody::ResetInertiaTensor() {
  customInertia_ = false;
  RequestWake();
}

void RigidBody::AddForce(Vec3 force, ForceMode mode) {
  // Forces wait in a queue, one entry per call, so velocity_ is unchanged on return. The last two
  // flags mark a torque and a force with its own world point; a plain force sets neither.
  pending_.push_back({force, Vec3(), mode, false, false});
  RequestWake();
}

void RigidBody::AddRelativeForce(Vec3 force, ForceMode mode) {
  // Turned into world space at the time of the call, so a later rotation of the body doesn't turn
  // the queued force.
  AddForce(transform().TransformDirection(force), mode);
}

void RigidBody::AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
  pending_.push_back({force, worldPoint, mode, false, true});
  RequestWake();
}

void RigidBody::AddTorque(Vec3 torque, ForceMode mode) {
  pending_.push_back({torque, Vec3(), mode, true, false});
  RequestWake();
}

void RigidBody::AddRelativeTorque(Vec3 torque, ForceMode mode) {
  AddTorque(transform().TransformDirection(torque), mode);
}

Vec3 RigidBody::GetPointVelocity(Vec3 worldPoint) const {
  // Spin adds the cross product with the arm from the centre of mass: turning at (0, 2, 0) rad/s,
  // a point 3 m along x gains (0, 0, -6) m/s.
  return velocity_ + Cross(angularVelocity_, worldPoint - WorldCenterOfMass());
}

Vec3 RigidBody::GetRelativePointVelocity(Vec3 localPoint) const {
  return GetPointVelocity(transform().TransformPoint(localPoint));
}

void RigidBody::MovePosition(Vec3 position) {
  // Only stores the target and leaves the transform alone; a second call before the target is used
  // replaces the first.
  hasMovePosition_ = true;
  movePosition_ = position;
  RequestWake();
}

void RigidBody::MoveRotation(Quat rotation) {
  hasMoveRotation_ = true;
  moveRotation_ = rotation.Normalized();
  RequestWake();
}

void RigidBody::Sleep() {
  sleepRequested_ = true;
  // Sleep and WakeUp cancel each other's request, so the later call counts. Sleep calls Changed
  // directly because RequestWake would set this flag again.
  wakeRequested_ = false;
  Changed();
}

void RigidBody::WakeUp() {
  sleepRequested_ = false;
  RequestWake();
}

void RigidBody::Changed() {
  // Without a record there is no scene entry to mark, and the new values simply stay in the
  // fields.
  if (record_) detail::PhysicsScene::Changed(*record_);
}

void RigidBody::RequestWake() {
  wakeRequested_ = true;
  Changed();
}

void NoteSettingChanged(RigidBody& body) {
  // Marks the record without asking for a wake, unlike the setters above.
  body.Changed();
}

void RigidBody::InterpolatedPose(float alpha, Vec3& position, Quat& rotation) const {
  if (!interpolate) {
    position = transform().Position();
    rotation = transform().Rotation();
    return;
  }
  // Alpha 0 gives the previous pose and 1 the latest: between x = 1 and x = 3, an alpha of 0.25
  // gives 1.5.
  position = Lerp(previousPosition_, latestPosition_, alpha);
  rotation = Slerp(previousRotation_, latestRotation_, alpha);
}

void RigidBody::Reflect(Reflector& reflector) {
  mass.Reflect(reflector, "mass");
  drag.Reflect(reflector, "drag");
  angularDrag.Reflect(reflector, "angularDrag");
  useGravity.Reflect(reflector, "useGravity");
  isKinematic.Reflect(reflector, "isKinematic");
  reflector.Field("interpolate", interpolate);
  constraints.Reflect(reflector, "constraints");
  maxAngularVelocity.Reflect(reflector, "maxAngularVelocity");
  continuousCollision.Reflect(reflector, "continuousCollision");
  // Writes go through the setter so that they wake the body as a call from code does. A value of
  // another type sets the error and changes nothing.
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
        // Any write makes the centre custom, even one equal to the automatic value.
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
