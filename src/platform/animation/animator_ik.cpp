// Humanoid bones and the inverse-kinematics pass that poses them toward their goals.

#include <algorithm>
#include <cmath>

#include "platform/animation/animator.h"
#include "platform/math/mathf.h"

namespace roam::platform {
namespace {

// Searches depth first: a child, then everything under it, then its next sibling. The root itself
// is never a match, and a removed object hides its whole subtree.
Object* FindDescendant(const Object& root, std::string_view name) {
  for (Object* child : root.transform.Children()) {
    if (child->IsRemoved()) continue;
    if (child->name == name) return child;
    if (Object* found = FindDescendant(*child, name)) return found;
  }
  return nullptr;
}

}  // namespace

// --- bones ---------------------------------------------------------------------------

void Animator::SetBoneName(HumanBone bone, std::string objectName) {
  const auto index = static_cast<std::size_t>(bone);
  if (index >= boneNames_.size()) return;
  boneNames_[index] = std::move(objectName);
  // Forces the next lookup to search under the new name.
  boneCache_[index].Reset();
}

Object* Animator::BoneObject(HumanBone bone) const {
  const auto index = static_cast<std::size_t>(bone);
  if (index >= boneNames_.size()) return nullptr;
  const std::string_view name =
      boneNames_[index].empty() ? HumanBoneName(bone) : std::string_view(boneNames_[index]);
  // The cached object counts only while it still exists, bears the wanted name and hangs below
  // this object, so renaming or reparenting a bone leads to a new search.
  if (Object* cached = boneCache_[index].Get(); cached && cached->name == name &&
                                                cached != &object() &&
                                                cached->transform.IsChildOf(object())) {
    return cached;
  }
  Object* found = FindDescendant(object(), name);
  // A miss is stored as null, so the next call searches again and can find a bone added later.
  boneCache_[index] = found;
  return found;
}

Transform* Animator::GetBoneTransform(HumanBone bone) const {
  Object* found = BoneObject(bone);
  return found ? &found->transform : nullptr;
}

// --- inverse kinematics --------------------------------------------------------------

namespace {

std::size_t GoalIndex(AvatarIKGoal goal) {
  return static_cast<std::size_t>(goal);
}

}  // namespace

// Goals are in world space, since ApplyIk mixes them with the bone's world pose.
void Animator::SetIKPosition(AvatarIKGoal goal, Vec3 position) {
  goals_[GoalIndex(goal)].position = position;
}
void Animator::SetIKRotation(AvatarIKGoal goal, Quat rotation) {
  goals_[GoalIndex(goal)].rotation = rotation.Normalized();
}
void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
  // NaN would pass through a clamp unpredictably, so it is turned into 0, which leaves the goal
  // off.
  goals_[GoalIndex(goal)].positionWeight = std::isnan(weight) ? 0 : Clamp01(weight);
}
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
  goals_[GoalIndex(goal)].rotationWeight = std::isnan(weight) ? 0 : Clamp01(weight);
}
Vec3 Animator::GetIKPosition(AvatarIKGoal goal) const {
  return goals_[GoalIndex(goal)].position;
}
Quat Animator::GetIKRotation(AvatarIKGoal goal) const {
  return goals_[GoalIndex(goal)].rotation;
}
float Animator::GetIKPositionWeight(AvatarIKGoal goal) const {
  return goals_[GoalIndex(goal)].positionWeight;
}
float Animator::GetIKRotationWeight(AvatarIKGoal goal) const {
  return goals_[GoalIndex(goal)].rotationWeight;
}

void Animator::SetLookAtPosition(Vec3 position) {
  lookAt_.position = position;
}

void Animator::SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight,
                               float clampWeight) {
  // Multiplied by the body and head weights in ApplyIk: 0.5 here with a body weight of 0.4 turns
  // the body by 0.2 of the way.
  lookAt_.weight = Clamp01(weight);
  lookAt_.body = Clamp01(bodyWeight);
  lookAt_.head = Clamp01(headWeight);
  lookAt_.eyes = Clamp01(eyesWeight);
  lookAt_.clamp = Clamp01(clampWeight);
}

void Animator::RunIkPass() {
  if (!controller_) return;
  // Weights last for one pass, so a hook has to set them every time. A goal that no hook asks for
  // again drops to 0, and ApplyIk then gives its bone back. Positions and rotations are kept.
  for (IkGoal& goal : goals_) goal.positionWeight = goal.rotationWeight = 0;
  lookAt_.weight = 0;
  const auto alive = object().AliveToken();
  for (int layer = 0; layer < LayerCount(); ++layer) {
    if (!controller_->layers[static_cast<std::size_t>(layer)].ikPass) continue;
    // A copy, since a hook may add or remove components during the loop.
    const std::vector<Component*> components = object().Components();
    for (Component* component : components) {
      if (alive.expired()) return;
      if (component->IsLive()) component->OnIkPass(layer);
      // The hook may have swapped the controller away.
      if (!controller_ || layer >= LayerCount()) return;
    }
  }
  // Runs once after all layers, on goals they share, so a later layer's hook overwrites an earlier
  // one's. It also runs when no layer has an IK pass, to release bones posed before.
  ApplyIk();
}

// Finds or creates the record of a bone and settles which local pose IK starts from. The pointer
// is good only until the next call, which may add or erase records.
Animator::PosedBone* Animator::PoseBone(HumanBone bone) {
  Object* boneObject = BoneObject(bone);
  auto it =
      std::find_if(posed_.begin(), posed_.end(), [bone](const auto& p) { return p.first == bone; });
  // The bone's name now leads to another object or to none, so the saved pose belongs to the wrong
  // one and is dropped.
  if (it != posed_.end() && it->second.bone.Get() != boneObject) {
    posed_.erase(it);
    it = posed_.end();
  }
  if (!boneObject) return nullptr;
  if (it == posed_.end()) {
    PosedBone fresh;
    fresh.bone = boneObject;
    posed_.emplace_back(bone, fresh);
    it = posed_.end() - 1;
  }
  PosedBone& posed = it->second;
  const Transform& t = boneObject->transform;
  // Someone else (the game's own posing) moved the bone since IK last did: that pose is
  // the one to start from now.
  const bool untouched = posed.written && t.LocalPosition() == posed.writtenLocalPosition &&
                         t.LocalRotation() == posed.writtenLocalRotation;
  // Without this test IK would build on its own result. If the base is 10 degrees and IK wrote 40,
  // reading 40 keeps the base at 10, while reading 15 means a new pose and makes 15 the base.
  if (!untouched) {
    posed.baseLocalPosition = t.LocalPosition();
    posed.baseLocalRotation = t.LocalRotation();
    posed.written = false;
  }
  return &posed;
}

namespace {

// The world pose a bone would have with a given local pose under its current parent.
void WorldPoseOf(const Object& bone, Vec3 localPosition, Quat localRotation, Vec3& position,
                 Quat& rotation) {
  // Takes the local pose as an argument instead of reading the bone, which may still hold the last
  // IK result. The parent is read as it stands now, including any turn already given to it in this
  // pass.
  if (const Object* parent = bone.transform.Parent()) {
    position = parent->transform.TransformPoint(localPosition);
    rotation = parent->transform.Rotation() * localRotation;
  } else {
    position = localPosition;
    rotation = localRotation;
  }
}

}  // namespace

// The target is in world space but the record is local, so a parent that moves later is not
// mistaken for someone posing this bone.
void Animator::WriteBone(PosedBone& posed, Vec3 worldPosition, Quat worldRotation) {
  Object* bone = posed.bone.Get();
  if (!bone) return;
  bone->transform.SetPositionAndRotation(worldPosition, worldRotation);
  // What the transform holds after the write (rotations are normalised on the way in).
  posed.writtenLocalPosition = bone->transform.LocalPosition();
  posed.writtenLocalRotation = bone->transform.LocalRotation();
  posed.written = true;
}

void Animator::RestoreBone(PosedBone& posed) {
  Object* bone = posed.bone.Get();
  // Only a bone that still holds exactly what IK wrote is put back; a pose set by anyone else
  // since then stands.
  if (bone && posed.written && bone->transform.LocalPosition() == posed.writtenLocalPosition &&
      bone->transform.LocalRotation() == posed.writtenLocalRotation) {
    bone->transform.SetLocalPosition(posed.baseLocalPosition);
    bone->transform.SetLocalRotation(posed.baseLocalRotation);
  }
  // Makes a repeated call do nothing until IK writes the bone again.
  posed.written = false;
}

void Animator::ApplyIk() {
  // Look-at first: the chest carries the arms, so limbs are placed after it.
  auto turnToward = [this](HumanBone bone, float weight) {
    // Looks the record up without PoseBone, so a bone that IK never touched gets no record just to
    // be released.
    auto existing = std::find_if(posed_.begin(), posed_.end(),
                                 [bone](const auto& p) { return p.first == bone; });
    if (!(weight > 0)) {
      if (existing != posed_.end()) RestoreBone(existing->second);
      return;
    }
    PosedBone* posed = PoseBone(bone);
    if (!posed) return;
    Object& object = *posed->bone.Get();
    Vec3 position;
    Quat rotation;
    WorldPoseOf(object, posed->baseLocalPosition, posed->baseLocalRotation, position, rotation);
    const Vec3 toTarget = lookAt_.position - position;
    // A target at the bone's own position gives no direction to look in.
    if (toTarget.SqrMagnitude() <= 0) return;
    // Turns in place: the position is the base one, and only the rotation moves toward the target.
    WriteBone(*posed, position, Slerp(rotation, Quat::LookRotation(toTarget), weight));
  };
  const HumanBone body = GetBoneTransform(HumanBone::Chest) ? HumanBone::Chest : HumanBone::Spine;
  turnToward(body, lookAt_.weight * lookAt_.body);
  // Comes after the body, so a head below it is measured from where the turned body has carried
  // it.
  turnToward(HumanBone::Head, lookAt_.weight * lookAt_.head);

  for (int g = 0; g < kIkGoalCount; ++g) {
    const IkGoal& goal = goals_[static_cast<std::size_t>(g)];
    const HumanBone bone = BoneOfGoal(static_cast<AvatarIKGoal>(g));
    // One positive weight is enough to pose the bone; the channel with weight 0 then stays at its
    // base value below.
    if (!(goal.positionWeight > 0) && !(goal.rotationWeight > 0)) {
      auto existing = std::find_if(posed_.begin(), posed_.end(),
                                   [bone](const auto& p) { return p.first == bone; });
      if (existing != posed_.end()) RestoreBone(existing->second);
      continue;
    }
    PosedBone* posed = PoseBone(bone);
    if (!posed) continue;
    Vec3 position;
    Quat rotation;
    WorldPoseOf(*posed->bone.Get(), posed->baseLocalPosition, posed->baseLocalRotation, position,
                rotation);
    // With a base x of 0, a goal x of 2 and a weight of 0.25, the bone goes to 0.5. The write is
    // to the foot or hand bone itself and carries along whatever hangs under it.
    WriteBone(*posed, Lerp(position, goal.position, goal.positionWeight),
              Slerp(rotation, goal.rotation, goal.rotationWeight));
  }
}
}  // namespace roam::platform
