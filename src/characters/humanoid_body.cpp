#include "characters/humanoid_body.h"

#include "characters/character_model.h"
#include "platform/animation/human_bone.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/character_joint.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/world.h"

namespace roam {

using namespace roam::platform;

namespace {

// One bone of the body: where it sits on its parent bone, and its ragdoll part.
struct BoneSpec {
  HumanBone bone;
  HumanBone parent;  // Hips for the root bone itself
  Vec3 offset;
  float mass = 0;  // 0: no ragdoll part of its own, it rides its parent's
  bool box = false;
  Vec3 size;  // box size, or (radius, height, direction) of a capsule
  Vec3 center;
};

constexpr float kX = 0, kY = 1;

const BoneSpec kBones[] = {
    {HumanBone::Hips, HumanBone::Hips, {0, 1.0f, 0}, 12, true, {0.34f, 0.22f, 0.22f}, {}},
    {HumanBone::Spine, HumanBone::Hips, {0, 0.12f, 0}, 0, false, {}, {}},
    {HumanBone::Chest,
     HumanBone::Spine,
     {0, 0.14f, 0},
     12,
     true,
     {0.38f, 0.32f, 0.22f},
     {0, 0.14f, 0}},
    {HumanBone::Neck, HumanBone::Chest, {0, 0.32f, 0}, 0, false, {}, {}},
    {HumanBone::Head, HumanBone::Neck, {0, 0.08f, 0}, 5, false, {0.12f, 0.3f, kY}, {0, 0.12f, 0}},
    {HumanBone::LeftUpperArm,
     HumanBone::Chest,
     {-0.22f, 0.28f, 0},
     2,
     false,
     {0.06f, 0.3f, kX},
     {-0.14f, 0, 0}},
    {HumanBone::LeftLowerArm,
     HumanBone::LeftUpperArm,
     {-0.28f, 0, 0},
     1.5f,
     false,
     {0.05f, 0.28f, kX},
     {-0.13f, 0, 0}},
    {HumanBone::LeftHand, HumanBone::LeftLowerArm, {-0.26f, 0, 0}, 0, false, {}, {}},
    {HumanBone::RightUpperArm,
     HumanBone::Chest,
     {0.22f, 0.28f, 0},
     2,
     false,
     {0.06f, 0.3f, kX},
     {0.14f, 0, 0}},
    {HumanBone::RightLowerArm,
     HumanBone::RightUpperArm,
     {0.28f, 0, 0},
     1.5f,
     false,
     {0.05f, 0.28f, kX},
     {0.13f, 0, 0}},
    {HumanBone::RightHand, HumanBone::RightLowerArm, {0.26f, 0, 0}, 0, false, {}, {}},
    {HumanBone::LeftUpperLeg,
     HumanBone::Hips,
     {-0.1f, -0.06f, 0},
     7,
     false,
     {0.08f, 0.46f, kY},
     {0, -0.22f, 0}},
    {HumanBone::LeftLowerLeg,
     HumanBone::LeftUpperLeg,
     {0, -0.44f, 0},
     4,
     false,
     {0.07f, 0.44f, kY},
     {0, -0.22f, 0}},
    {HumanBone::LeftFoot, HumanBone::LeftLowerLeg, {0, -0.44f, 0}, 0, false, {}, {}},
    {HumanBone::RightUpperLeg,
     HumanBone::Hips,
     {0.1f, -0.06f, 0},
     7,
     false,
     {0.08f, 0.46f, kY},
     {0, -0.22f, 0}},
    {HumanBone::RightLowerLeg,
     HumanBone::RightUpperLeg,
     {0, -0.44f, 0},
     4,
     false,
     {0.07f, 0.44f, kY},
     {0, -0.22f, 0}},
    {HumanBone::RightFoot, HumanBone::RightLowerLeg, {0, -0.44f, 0}, 0, false, {}, {}},
};

Object*& Slot(Object* (&bones)[kHumanBoneCount], HumanBone bone) {
  return bones[static_cast<int>(bone)];
}

void AddRagdollPart(Object& bone, const BoneSpec& spec) {
  if (spec.box) {
    auto& box = bone.AddComponent<BoxCollider>();
    box.size = spec.size;
    box.center = spec.center;
    box.SetEnabled(false);
  } else {
    auto& capsule = bone.AddComponent<CapsuleCollider>();
    capsule.radius = spec.size.x;
    capsule.height = spec.size.y;
    capsule.direction = static_cast<int>(spec.size.z);
    capsule.center = spec.center;
    capsule.SetEnabled(false);
  }
  auto& body = bone.AddComponent<RigidBody>();
  body.mass = spec.mass;
  body.isKinematic = true;
  body.drag = 0.1f;
  body.angularDrag = 0.5f;
}

// The nearest bone above with a ragdoll part of its own.
RigidBody* BodyAbove(const Object& bone) {
  for (const Object* o = bone.transform.Parent(); o; o = o->transform.Parent()) {
    if (auto* body = o->GetComponent<RigidBody>()) return body;
  }
  return nullptr;
}

}  // namespace

HumanoidBody BuildHumanoidBody(World& world, Object& parent, std::string modelName) {
  Object& model = world.CreateObject(std::move(modelName), &parent);
  model.SetLayer(CharacterModel::kOnFootLayer);
  Object* bones[kHumanBoneCount] = {};
  for (const BoneSpec& spec : kBones) {
    Object* above = spec.bone == HumanBone::Hips ? &model : Slot(bones, spec.parent);
    Object& bone = world.CreateObject(std::string(HumanBoneName(spec.bone)), above);
    bone.SetLayer(CharacterModel::kOnFootLayer);
    bone.transform.SetLocalPosition(spec.offset);
    if (spec.mass > 0) AddRagdollPart(bone, spec);
    Slot(bones, spec.bone) = &bone;
  }
  for (const BoneSpec& spec : kBones) {
    Object& bone = *Slot(bones, spec.bone);
    if (spec.mass <= 0 || spec.bone == HumanBone::Hips) continue;
    auto& joint = bone.AddComponent<CharacterJoint>();
    joint.connectedBody = BodyAbove(bone);
    joint.enableProjection = true;
  }
  return {&model, Slot(bones, HumanBone::Hips), Slot(bones, HumanBone::Spine),
          Slot(bones, HumanBone::Head), Slot(bones, HumanBone::RightHand)};
}

}  // namespace roam
