/*
 * Keeps a position, rotation and scale relative to the parent and composes the world pose from
 * them on demand. Setters write local values and call Changed, which drops cached poses down the
 * tree and tells the watchers; getters go through Composed, which climbs to the parents as far as
 * needed. The unseen_ flag joins the two: repeated moves that nobody has read skip the walk down.
 * A placement, where present, can override the position, and such poses are not cached.
 */
#include "platform/scene/transform.h"

#include <algorithm>

#include "platform/scene/object.h"
#include "platform/scene/world.h"

namespace roam::platform {
namespace {

// Zero gives zero, so an axis scaled flat maps back to 0 instead of infinity.
float SafeInverse(float v) {
  return v == 0 ? 0 : 1 / v;
}

}  // namespace

void Transform::Changed(bool newParent) {
  // A walk of a character's body per move (the physics, then its turn, then its bones, each
  // frame) cost more than anything done with the poses.
  if (unseen_ && !newParent) return;
  // Counts announced changes, not every setter call: moves skipped above leave it as it is.
  ++version_;
  if (newParent) ++hierarchyVersion_;
  worldValid_ = false;
  TellWatchers();
  // Children's world poses depend on this one. A child still unseen ends its branch early, unless
  // the parent changed.
  for (Object* child : children_) child->transform.Changed(newParent);
  unseen_ = true;
}

void Transform::Seen() const {
  // Climbs because a move of any ancestor must reach down here again. It stops at the first
  // transform already seen.
  for (const Transform* t = this; t && t->unseen_;
       t = t->parent_ ? &t->parent_->transform : nullptr) {
    t->unseen_ = false;
  }
}

void Transform::TellWatchers() const {
  for (TransformWatcher* watcher : watchers_) watcher->TransformChanged();
}

void Transform::AddWatcher(TransformWatcher& watcher) {
  Seen();  // the new watcher is told of the next move
  watchers_.push_back(&watcher);
}

void Transform::RemoveWatcher(TransformWatcher& watcher) {
  std::erase(watchers_, &watcher);
}

const Transform::WorldPose& Transform::Composed() const {
  if (worldValid_) return world_;
  unseen_ = false;  // the parents' are cleared as they are composed below
  // A placement can give a new position without a call to Changed, so its result must be asked for
  // on each read.
  bool keep = placement_ == nullptr;
  if (parent_) {
    const WorldPose& up = parent_->transform.Composed();
    // Scale, then rotate, then shift: under an unrotated parent at x = 10 with scale 2, local x =
    // 1 lands at 12.
    world_.position = up.position + up.rotation * Scale(up.scale, localPosition_);
    world_.rotation = up.rotation * localRotation_;
    world_.scale = Scale(up.scale, localScale_);
    // Under a parent that cannot be cached, this pose cannot be either, or it would go stale.
    keep = keep && parent_->transform.worldValid_;
  } else {
    world_ = {localPosition_, localRotation_, localScale_};
  }
  if (placement_) {
    if (const auto placed = placement_->PlacedPosition()) world_.position = *placed;
  }
  worldValid_ = keep;
  return world_;
}

Vec3 Transform::LocalPosition() const {
  if (placement_) {
    if (const auto placed = placement_->PlacedPosition()) {
      // A placed object's local position is the plain world offset from its parent, without the
      // parent's rotation or scale. SetLocalPosition adds the same offset back.
      return *placed - (parent_ ? parent_->transform.Position() : Vec3());
    }
  }
  return localPosition_;
}

void Transform::SetLocalPosition(Vec3 position) {
  if (placement_ && placement_->PlacedPosition()) {
    SetPosition(position + (parent_ ? parent_->transform.Position() : Vec3()));
    return;
  }
  localPosition_ = position;
  Changed(false);
}
void Transform::SetLocalRotation(Quat rotation) {
  // Normalized so that rotations multiplied down the tree stay of unit length.
  localRotation_ = rotation.Normalized();
  Changed(false);
}
void Transform::SetLocalScale(Vec3 scale) {
  localScale_ = scale;
  Changed(false);
}

Vec3 Transform::Position() const {
  return Composed().position;
}

Quat Transform::Rotation() const {
  return Composed().rotation;
}

Vec3 Transform::LossyScale() const {
  return Composed().scale;
}

void Transform::SetPosition(Vec3 position) {
  // If the placement accepts the position, localPosition_ stays untouched and Changed is not
  // called here.
  if (placement_ && placement_->PlaceAt(position)) return;
  localPosition_ = parent_ ? parent_->transform.InverseTransformPoint(position) : position;
  Changed(false);
}

void Transform::SetRotation(Quat rotation) {
  rotation = rotation.Normalized();
  // Undoes the parent's rotation, so that parent times local gives the requested world rotation.
  localRotation_ =
      parent_ ? (parent_->transform.Rotation().Inverse() * rotation).Normalized() : rotation;
  Changed(false);
}

void Transform::SetPositionAndRotation(Vec3 position, Quat rotation) {
  SetPosition(position);
  SetRotation(rotation);
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  return Position() + Rotation() * Scale(LossyScale(), local);
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  const Vec3 scale = LossyScale();
  const Vec3 inverseScale(SafeInverse(scale.x), SafeInverse(scale.y), SafeInverse(scale.z));
  // The steps of TransformPoint in reverse: with position x = 10 and scale 2, world x = 14 gives 4
  // / 2 = 2.
  return Scale(inverseScale, Rotation().Inverse() * (world - Position()));
}

Vec3 Transform::TransformVector(Vec3 local) const {
  return Rotation() * Scale(LossyScale(), local);
}

void Transform::Translate(Vec3 offset, Space space) {
  // In Self space the offset is turned but not scaled, so its length stays in world units.
  SetPosition(Position() + (space == Space::Self ? Rotation() * offset : offset));
}

void Transform::Rotate(Vec3 eulerDegrees, Space space) {
  const Quat turn = Quat::Euler(eulerDegrees);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  SetRotation(space == Space::Self ? Rotation() * turn : turn * Rotation());
}

void Transform::LookAt(Vec3 target, Vec3 worldUp) {
  const Vec3 direction = target - Position();
  // A target at the object's own position gives no direction, so the rotation is kept.
  if (direction.SqrMagnitude() > 0) SetRotation(Quat::LookRotation(direction, worldUp));
}

bool Transform::SetParent(Object* parent, bool keepWorldPose) {
  if (parent == parent_) return true;
  // Refuses a loop, which would make the walks up and down the tree endless. IsChildOf counts the
  // object itself, so it cannot become its own parent.
  if (parent && parent->transform.IsChildOf(*owner_)) return false;
  // Read before the links change, while the pose still composes under the old parent.
  const Vec3 position = Position();
  const Quat rotation = Rotation();
  const Vec3 scale = LossyScale();
  if (parent_) {
    auto& siblings = parent_->transform.children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), owner_), siblings.end());
  }
  parent_ = parent;
  // Joins as the last child, which matters to searches that go in order.
  if (parent_) parent_->transform.children_.push_back(owner_);
  // Otherwise the local values stay and the object moves into the new parent's space.
  if (keepWorldPose) {
    SetPosition(position);
    SetRotation(rotation);
    if (parent_) {
      const Vec3 parentScale = parent_->transform.LossyScale();
      // World scale 2 under a parent of scale 4 gives local 0.5.
      localScale_ = Vec3(scale.x * SafeInverse(parentScale.x), scale.y * SafeInverse(parentScale.y),
                         scale.z * SafeInverse(parentScale.z));
    } else {
      localScale_ = scale;
    }
  }
  // Passing true gets past the unseen_ check, so the whole subtree counts the new hierarchy. It
  // also covers localScale_, written directly above.
  Changed(true);
  // Moving under an inactive parent (or out from under one) changes what is live.
  owner_->world().UpdateLiveness(*owner_);
  return true;
}

Object& Transform::Root() const {
  Object* root = owner_;
  while (root->transform.parent_) root = root->transform.parent_;
  return *root;
}

bool Transform::IsChildOf(const Object& ancestor) const {
  for (const Object* o = owner_; o; o = o->transform.parent_) {
    if (o == &ancestor) return true;
  }
  return false;
}

}  // namespace roam::platform
