#pragma once

#include <vector>

#include "platform/math/quat.h"
#include "platform/math/vec3.h"
#include "platform/physics/physics_setting.h"
#include "platform/scene/component.h"

namespace roam::platform {

namespace detail {
class PhysicsScene;
struct BodyRecord;
}  // namespace detail

// How AddForce and AddTorque treat their vector:
//  Force          newtons (N·m for torque), spread over the next physics step;
//  Acceleration   m/s² (rad/s²), over the next step, whatever the mass;
//  Impulse        N·s, all at the start of the next step;
//  VelocityChange m/s (rad/s), all at the start of the next step, whatever the mass.
// Velocity() shows the change after that step.
enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

// Bits of RigidBody::constraints. Axes are world axes.
struct RigidBodyConstraints {
  static constexpr int None = 0;
  static constexpr int FreezePositionX = 1 << 1;
  static constexpr int FreezePositionY = 1 << 2;
  static constexpr int FreezePositionZ = 1 << 3;
  static constexpr int FreezeRotationX = 1 << 4;
  static constexpr int FreezeRotationY = 1 << 5;
  static constexpr int FreezeRotationZ = 1 << 6;
  static constexpr int FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ;
  static constexpr int FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ;
  static constexpr int FreezeAll = FreezePosition | FreezeRotation;
};

// A body the physics moves. Its shape is made of the colliders on its object and on the
// children below it (down to the next object with a rigid body of its own); without any
// solid collider it still falls and takes forces, but touches nothing. After every physics step
// the object's world pose is set from the body, so children follow; when game code moves
// the object (or a parent) between steps, the body is put there before the next step and
// keeps its velocity. A kinematic body is not moved by forces or contacts: it follows its
// transform (or MovePosition/MoveRotation) and pushes dynamic bodies out of the way.
//
// Every public field may change at any time and takes effect at the next step. The settings
// tell the physics when they change, and so do the calls below: a body asleep that nothing
// touches is neither synced nor written back, and costs next to nothing per step.
class RigidBody : public Component {
  ROAM_COMPONENT(RigidBody)
 public:
  RigidBody();
  ~RigidBody() override;

  BodySetting<float> mass{this, 1};             // kg, > 0
  BodySetting<float> drag{this, 0};             // per step the velocity is divided by
                                                // (1 + drag × step)
  BodySetting<float> angularDrag{this, 0.05f};  // the same for the angular velocity
  BodySetting<bool> useGravity{this, true};     // the world's gravity acts on this body
  BodySetting<bool> isKinematic{this, false};
  // Drawing may show this body between its last two step poses (see InterpolatedPose),
  // so it moves smoothly when frames and steps do not line up. Read when drawing, so it
  // needs no telling.
  bool interpolate = false;
  BodySetting<int> constraints{this, RigidBodyConstraints::None};
  BodySetting<float> maxAngularVelocity{this, 50};  // rad/s
  // Continuous collision detection for fast small bodies (projectiles): a body that would
  // pass through something within one step is stopped where it first touches.
  BodySetting<bool> continuousCollision{this, false};

  // Centre-of-mass velocity, m/s, and angular velocity, rad/s, in world axes. Setting
  // either wakes the body; a kinematic body ignores it (it reads its own motion).
  Vec3 Velocity() const { return velocity_; }
  void SetVelocity(Vec3 velocity);
  Vec3 AngularVelocity() const { return angularVelocity_; }
  void SetAngularVelocity(Vec3 angularVelocity);

  // The centre of mass in the object's local space. Until set it follows the colliders
  // (their volume-weighted centre). Setting it recomputes the inertia tensor about the
  // new centre, unless `keepInertiaTensor`, which keeps the tensor as it is now.
  Vec3 CenterOfMass() const;
  void SetCenterOfMass(Vec3 localPoint, bool keepInertiaTensor = false);
  void ResetCenterOfMass();
  Vec3 WorldCenterOfMass() const;
  bool HasCustomCenterOfMass() const { return customCenterOfMass_; }
  // Principal moments of inertia about the centre of mass, kg·m², along the object's
  // axes. Until set they follow the colliders and the mass.
  Vec3 InertiaTensor() const;
  void SetInertiaTensor(Vec3 tensor);
  void ResetInertiaTensor();

  // Forces. A force at a world point also turns the body about its centre of mass.
  // Relative variants take the vector in the object's axes. Each wakes the body.
  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  // Velocity of the body's material at a world point (or at a point in local space).
  Vec3 GetPointVelocity(Vec3 worldPoint) const;
  Vec3 GetRelativePointVelocity(Vec3 localPoint) const;

  // Moves the body to a pose over the next step: a kinematic body sweeps there (and
  // shoves what is in the way); a dynamic one is put there, keeping its velocity.
  void MovePosition(Vec3 position);
  void MoveRotation(Quat rotation);

  // A body at rest sleeps until something touches it or game code changes it (velocity,
  // force, pose, mass, kinematic, gravity, constraints), which always wakes it first; the
  // drags and the like take effect once it moves again.
  bool IsSleeping() const { return sleeping_; }
  void Sleep();
  void WakeUp();

  // The pose between the last two steps, alpha 0 (previous) .. 1 (latest), for drawing
  // bodies with `interpolate` on. PhysicsWorld::InterpolationAlpha gives this frame's alpha.
  void InterpolatedPose(float alpha, Vec3& position, Quat& rotation) const;

  void Reflect(Reflector& reflector) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class detail::PhysicsScene;
  friend void NoteSettingChanged(RigidBody& body);

  // Tells the physics to look at this body at the next step.
  void Changed();
  // Game code asked for something that wakes the body.
  void RequestWake();

  struct PendingForce {
    Vec3 vector;
    Vec3 point;
    ForceMode mode = ForceMode::Force;
    bool torque = false;
    bool atPoint = false;
  };

  Vec3 velocity_;
  Vec3 angularVelocity_;
  bool customCenterOfMass_ = false;
  Vec3 centerOfMass_;      // local, when custom
  Vec3 autoCenterOfMass_;  // local, from the colliders
  bool customInertia_ = false;
  Vec3 inertia_;  // when custom
  Vec3 autoInertia_{1, 1, 1};
  std::vector<PendingForce> pending_;
  bool hasMovePosition_ = false;
  bool hasMoveRotation_ = false;
  Vec3 movePosition_;
  Quat moveRotation_;
  bool sleeping_ = false;
  bool wakeRequested_ = false;
  bool sleepRequested_ = false;
  Vec3 previousPosition_;
  Quat previousRotation_;
  Vec3 latestPosition_;
  Quat latestRotation_;
  detail::BodyRecord* record_ = nullptr;
};

}  // namespace roam::platform
