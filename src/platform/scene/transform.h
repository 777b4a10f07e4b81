#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/math/quat.h"
#include "platform/math/vec3.h"

namespace roam::platform {

class Object;

enum class Space { World, Self };

// Decides where an object is instead of its transform's own pose: a screen widget's layout.
// The position it gives (or takes) is the world position the transform reports (or is
// moved to); nothing means it has no say just now and the transform's own pose holds.
class TransformPlacement {
 public:
  virtual std::optional<Vec3> PlacedPosition() const = 0;
  virtual bool PlaceAt(Vec3 position) = 0;

 protected:
  ~TransformPlacement() = default;
};

// Something kept from an object's pose (the physics' copy of a collider's place), told
// when the pose, parent or layer of the object may have changed, so nothing needs asking
// every frame whether it did.
class TransformWatcher {
 public:
  virtual void TransformChanged() = 0;

 protected:
  ~TransformWatcher() = default;
};

// An object's pose: local position, rotation and scale relative to its parent, and the
// world pose composed from the chain of parents. An object with a placement (a screen
// widget) takes its position from it: its position is where the placement puts it, and
// moving it moves the placement; its local position is that position less its parent's.
class Transform {
 public:
  explicit Transform(Object& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  Object& object() const { return *owner_; }

  Vec3 LocalPosition() const;
  Quat LocalRotation() const { return localRotation_; }
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalPosition(Vec3 position);
  void SetLocalRotation(Quat rotation);
  void SetLocalScale(Vec3 scale);
  Vec3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }

  Vec3 Position() const;
  Quat Rotation() const;
  Vec3 LossyScale() const;
  void SetPosition(Vec3 position);
  void SetRotation(Quat rotation);
  void SetPositionAndRotation(Vec3 position, Quat rotation);
  Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
  void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }

  Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
  Vec3 Right() const { return Rotation() * Vec3::Right(); }
  Vec3 Up() const { return Rotation() * Vec3::Up(); }

  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 local) const { return Rotation() * local; }
  Vec3 InverseTransformDirection(Vec3 world) const { return Rotation().Inverse() * world; }
  Vec3 TransformVector(Vec3 local) const;  // with scale, without position

  void Translate(Vec3 offset, Space space = Space::Self);
  void Rotate(Vec3 eulerDegrees, Space space = Space::Self);
  void LookAt(Vec3 target, Vec3 worldUp = Vec3::Up());

  // Re-parents; keeps the world pose unless asked not to (then the local pose stays).
  // A parent that would make a cycle is refused.
  bool SetParent(Object* parent, bool keepWorldPose = true);
  Object* Parent() const { return parent_; }
  const std::vector<Object*>& Children() const { return children_; }
  Object& Root() const;
  bool IsChildOf(const Object& ancestor) const;  // true for the object itself too

  // Change counters, for systems that keep something derived from a pose (the physics):
  // Version() rises whenever the world pose may have changed (a local pose set on this
  // transform or on a parent, or a new parent); HierarchyVersion() whenever this object or
  // a parent gets a new parent. Unchanged numbers mean nothing needs looking at. A
  // placement moves its object without counting or telling watchers: screen widgets are
  // laid out afresh whenever their position is read, and nothing kept from a pose (no
  // collider) lives on one.
  std::uint64_t Version() const {
    if (unseen_) Seen();
    return version_;
  }
  std::uint64_t HierarchyVersion() const { return hierarchyVersion_; }

  // Watchers of this object (a watcher is told about its own object only; one below a
  // moved parent is told too). A watcher must stop watching before it goes.
  void AddWatcher(TransformWatcher& watcher);
  void RemoveWatcher(TransformWatcher& watcher);

  // The component that places this object (one at a time; null for none).
  void SetPlacement(TransformPlacement* placement) { placement_ = placement; }
  const TransformPlacement* Placement() const { return placement_; }

 private:
  friend class World;   // detaches removed objects without re-homing them
  friend class Object;  // tells the watchers of a new layer

  struct WorldPose {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
  };
  // The world pose, composed from the parents' once and kept until something changes
  // (composed afresh each time below a placement, which moves without telling).
  const WorldPose& Composed() const;
  // Marks this transform and everything below it as moved.
  void Changed(bool newParent);
  void TellWatchers() const;
  // Someone looks at this transform: it and its parents count as seen again.
  void Seen() const;

  Object* owner_;
  TransformPlacement* placement_ = nullptr;
  Object* parent_ = nullptr;
  std::vector<Object*> children_;
  std::vector<TransformWatcher*> watchers_;
  Vec3 localPosition_;
  Quat localRotation_;
  Vec3 localScale_ = Vec3::One();
  std::uint64_t version_ = 1;
  std::uint64_t hierarchyVersion_ = 1;
  mutable WorldPose world_;
  mutable bool worldValid_ = false;
  // Moved since anyone last read the world pose or version of this object or of one below
  // it: everything below has its versions raised, its watchers told and its world poses to
  // compose, so another move need not walk it again. When set, it is set on all below too.
  mutable bool unseen_ = false;
};

}  // namespace roam::platform
