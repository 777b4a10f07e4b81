#pragma once

#include <string>

#include "platform/math/vec3.h"
#include "platform/physics/physics_material.h"
#include "platform/physics/physics_setting.h"
#include "platform/scene/component.h"

namespace roam::platform {

class RigidBody;

namespace detail {
class PhysicsScene;
struct ColliderRecord;
struct ShapeDesc;
}  // namespace detail

// The base of every collider. A collider takes part in the physics while it is live
// (enabled, on an active object). It belongs to the rigid body on its object or on the
// nearest parent that has one (several colliders under one body form one compound shape);
// without a body it is static, and game code may still move it between steps.
//
// A trigger collider stops nothing: it reports OnTriggerEnter/Stay/Leave while it overlaps
// another collider (exact shapes, not bounding boxes), to the components of both sides.
// As in common engines, a pair reports only when one side has a rigid body (a kinematic
// one will do): a static collider moved by its transform into a static trigger, or a
// static trigger moved over a static collider, reports nothing, and the physics logs that
// once per moved collider.
// Disabling a collider, or removing its object, ends its contacts with End/Leave callbacks.
//
// Sizes are in the object's local space and scale with it. Every setting and field may
// change at any time and takes effect at the next physics step; settings tell the physics
// when they change, so a collider nobody touches costs nothing per step.
class Collider : public Component {
 public:
  ~Collider() override;

  ColliderSetting<bool> isTrigger{this, false};
  ColliderSetting<Vec3> center{this, Vec3()};  // offset of the shape from the object's
                                               // origin, local space
  PhysicsMaterial material;                    // read where bodies touch, so it needs no telling

  // The RigidBody on this object or the nearest parent (null when static).
  RigidBody* attachedRigidBody() const;
  // The material's instance name, "Sand (Instance)" for a material named "Sand".
  std::string MaterialName() const;
  // World-space axis-aligned bounds as last placed in the simulation; false before the
  // collider was first placed (or for a collider without a shape, such as a wheel).
  bool GetBounds(Vec3& min, Vec3& max) const;

  void Reflect(Reflector& reflector) override;
  void OnEnable() override;
  void OnDisable() override;

  // The shape to build, filled by each kind of collider.
  virtual void DescribeShape(detail::ShapeDesc& desc) const = 0;

 protected:
  Collider() = default;

 protected:
  // A setting kept outside a PhysicsSetting changed (a mesh, a grid of heights).
  void SettingsChanged();

 private:
  friend class detail::PhysicsScene;
  friend void NoteSettingChanged(Collider& collider);
  detail::ColliderRecord* record_ = nullptr;
};

}  // namespace roam::platform
