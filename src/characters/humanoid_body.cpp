/*
 * Builds a humanoid model under a parent object and fits it out as a dormant ragdoll. The rig
 * makes the bones, the animator resolves them, and one table decides which of them get a collider
 * and a rigid body. A second pass over the table adds the joints. Bones the animator can't resolve
 * are skipped, and come back as null in the result.
 */
#include "characters/humanoid_body.h"

#include "characters/character_model.h"
#include "platform/animation/animator.h"
#include "platform/animation/humanoid_rig.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/character_joint.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/world.h"

namespace roam {

using namespace roam::platform;

namespace {

// The ragdoll part on one bone: a box, or a capsule hanging down along the bone.
struct RagdollPart {
  HumanBone bone;
  float mass;
  bool box;
  Vec3 size;  // box size, or (radius, length, 0) of a capsule
  Vec3 center;
};

// Limb centres sit at minus half the length, so each capsule hangs from its bone's origin: an
// upper arm 0.28 long is centred at -0.14 and spans y from 0 to -0.28. Keep the two in step when
// changing a length.
const RagdollPart kParts[] = {
    {HumanBone::Hips, 12, true, {0.3f, 0.2f, 0.2f}, {0, 0.05f, 0}},
    {HumanBone::Chest, 12, true, {0.34f, 0.3f, 0.2f}, {0, 0.12f, 0}},
    {HumanBone::Head, 5, false, {0.11f, 0.28f, 0}, {0, 0.1f, 0}},
    {HumanBone::LeftUpperArm, 2, false, {0.055f, 0.28f, 0}, {0, -0.14f, 0}},
    {HumanBone::RightUpperArm, 2, false, {0.055f, 0.28f, 0}, {0, -0.14f, 0}},
    {HumanBone::LeftLowerArm, 1.5f, false, {0.05f, 0.26f, 0}, {0, -0.13f, 0}},
    {HumanBone::RightLowerArm, 1.5f, false, {0.05f, 0.26f, 0}, {0, -0.13f, 0}},
    {HumanBone::LeftUpperLeg, 7, false, {0.08f, 0.44f, 0}, {0, -0.22f, 0}},
    {HumanBone::RightUpperLeg, 7, false, {0.08f, 0.44f, 0}, {0, -0.22f, 0}},
    {HumanBone::LeftLowerLeg, 4, false, {0.065f, 0.42f, 0}, {0, -0.21f, 0}},
    {HumanBone::RightLowerLeg, 4, false, {0.065f, 0.42f, 0}, {0, -0.21f, 0}},
};

void AddRagdollPart(Object& bone, const RagdollPart& part) {
  if (part.box) {
    auto& box = bone.AddComponent<BoxCollider>();
    box.size = part.size;
    box.center = part.center;
    box.SetEnabled(false);
  } else {
    auto& capsule = bone.AddComponent<CapsuleCollider>();
    capsule.radius = part.size.x;
    capsule.height = part.size.y;
    capsule.center = part.center;
    capsule.SetEnabled(false);
  }
  auto& body = bone.AddComponent<RigidBody>();
  body.mass = part.mass;
  // Letting the bone go limp takes three changes: collider on, body on, kinematic off.
  body.isKinematic = true;
  body.drag = 0.1f;
  body.angularDrag = 0.5f;
  body.SetEnabled(false);  // in the simulation only as a ragdoll
}

// The nearest bone above with a ragdoll part of its own.
RigidBody* BodyAbove(const Object& bone) {
  // Starts at the parent, so a bone can't find its own body, and climbs past bones that have none.
  for (const Object* o = bone.transform.Parent(); o; o = o->transform.Parent()) {
    if (auto* body = o->GetComponent<RigidBody>()) return body;
  }
  return nullptr;
}

}  // namespace

HumanoidBody BuildHumanoidBody(World& world, Object& parent, std::string modelName) {
  Object& model = world.CreateObject(std::move(modelName), &parent);
  HumanoidRig().Build(world, model);
  auto& animator = model.AddComponent<Animator>();
  for (const RagdollPart& part : kParts) {
    if (Transform* bone = animator.GetBoneTransform(part.bone)) {
      AddRagdollPart(bone->object(), part);
    }
  }
  // A separate loop because BodyAbove finds only bodies that already exist; this way the table's
  // order doesn't matter. The hips are the ragdoll's root and get no joint.
  for (const RagdollPart& part : kParts) {
    Transform* bone = animator.GetBoneTransform(part.bone);
    if (!bone || part.bone == HumanBone::Hips) continue;
    auto& joint = bone->object().AddComponent<CharacterJoint>();
    joint.connectedBody = BodyAbove(bone->object());
    joint.enableProjection = true;
  }
  // Comes after the rig is built so that the recursion reaches the bones too.
  model.SetLayerRecursive(CharacterModel::kOnFootLayer);
  const auto bone = [&](HumanBone b) {
    Transform* t = animator.GetBoneTransform(b);
    return t ? &t->object() : nullptr;
  };
  return {&model,
          &animator,
          bone(HumanBone::Hips),
          bone(HumanBone::Spine),
          bone(HumanBone::Head),
          bone(HumanBone::RightHand)};
}

}  // namespace roam
