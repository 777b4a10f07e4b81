/*
 * Describes the skeleton as a table of bone-to-parent links and creates its objects from it.
 * HasBone and ParentOf look bones up in the table, and RestPosition gives each bone's offset from
 * its parent. Build walks the table once, from the hips outward, and joins the two into an object
 * tree.
 */
#include "platform/animation/humanoid_rig.h"

#include <array>
#include <string>

#include "platform/scene/world.h"

namespace roam::platform {
namespace {

// The hips name themselves as parent, which marks the root. The array's size must match its rows:
// a missing row would be zero-filled and read as another Hips link, giving the model a second hips
// object.
struct BoneLink {
  HumanBone bone;
  HumanBone parent;
};

// Parents before children, so the builder finds every parent already made.
constexpr std::array<BoneLink, 21> kSkeleton = {{
    {HumanBone::Hips, HumanBone::Hips},
    {HumanBone::Spine, HumanBone::Hips},
    {HumanBone::Chest, HumanBone::Spine},
    {HumanBone::Neck, HumanBone::Chest},
    {HumanBone::Head, HumanBone::Neck},
    {HumanBone::LeftShoulder, HumanBone::Chest},
    {HumanBone::RightShoulder, HumanBone::Chest},
    {HumanBone::LeftUpperArm, HumanBone::LeftShoulder},
    {HumanBone::RightUpperArm, HumanBone::RightShoulder},
    {HumanBone::LeftLowerArm, HumanBone::LeftUpperArm},
    {HumanBone::RightLowerArm, HumanBone::RightUpperArm},
    {HumanBone::LeftHand, HumanBone::LeftLowerArm},
    {HumanBone::RightHand, HumanBone::RightLowerArm},
    {HumanBone::LeftUpperLeg, HumanBone::Hips},
    {HumanBone::RightUpperLeg, HumanBone::Hips},
    {HumanBone::LeftLowerLeg, HumanBone::LeftUpperLeg},
    {HumanBone::RightLowerLeg, HumanBone::RightUpperLeg},
    {HumanBone::LeftFoot, HumanBone::LeftLowerLeg},
    {HumanBone::RightFoot, HumanBone::RightLowerLeg},
    {HumanBone::LeftToes, HumanBone::LeftFoot},
    {HumanBone::RightToes, HumanBone::RightFoot},
}};

// Null means the skeleton lacks the bone. A found link points into the constant table, so it stays
// valid for the whole run.
const BoneLink* LinkOf(HumanBone bone) {
  for (const BoneLink& link : kSkeleton) {
    if (link.bone == bone) return &link;
  }
  return nullptr;
}

}  // namespace

bool HumanoidRig::HasBone(HumanBone bone) {
  return LinkOf(bone) != nullptr;
}

// Bones outside the skeleton get Hips as well, so ask HasBone first when the difference matters.
HumanBone HumanoidRig::ParentOf(HumanBone bone) {
  const BoneLink* link = LinkOf(bone);
  return link ? link->parent : HumanBone::Hips;
}

Vec3 HumanoidRig::RestPosition(HumanBone bone) const {
  switch (bone) {
    case HumanBone::Hips:
      return {0, HipsHeight(), 0};
    case HumanBone::Spine:
      return {0, spine, 0};
    case HumanBone::Chest:
      return {0, chest, 0};
    case HumanBone::Neck:
      return {0, neck, 0};
    case HumanBone::Head:
      return {0, head, 0};
    case HumanBone::LeftShoulder:
      return {-shoulder, neck * 0.8f, 0};
    case HumanBone::RightShoulder:
      return {shoulder, neck * 0.8f, 0};
    case HumanBone::LeftUpperArm:
      return {-upperArm, 0, 0};
    case HumanBone::RightUpperArm:
      return {upperArm, 0, 0};
    case HumanBone::LeftLowerArm:
    case HumanBone::RightLowerArm:
      return {0, -arm, 0};
    case HumanBone::LeftHand:
    case HumanBone::RightHand:
      return {0, -forearm, 0};
    case HumanBone::LeftUpperLeg:
      // This 0.05 is the same one that HipsHeight adds, and the two must change together. Going
      // down the default leg, 0.99 - 0.05 - 0.44 - 0.42 leaves the ankle at 0.08 m, and the toes'
      // drop of 0.08 ends on the ground.
      return {-hipWidth, -0.05f, 0};
    case HumanBone::RightUpperLeg:
      return {hipWidth, -0.05f, 0};
    case HumanBone::LeftLowerLeg:
    case HumanBone::RightLowerLeg:
      return {0, -thigh, 0};
    case HumanBone::LeftFoot:
    case HumanBone::RightFoot:
      return {0, -shin, 0};
    case HumanBone::LeftToes:
    case HumanBone::RightToes:
      return {0, -ankle, toes};
    default:
      // Bones the skeleton lacks have no offset.
      return {};
  }
}

// Objects are remembered by enum value so that children can find their parent. Each call creates a
// new set of bones, even under a model that already has one.
Object& HumanoidRig::Build(World& world, Object& model) const {
  std::array<Object*, kHumanBoneCount> made{};
  for (const BoneLink& link : kSkeleton) {
    // The hips need their own case: their listed parent is themselves, and that slot is still null
    // at this point.
    Object* under =
        link.bone == HumanBone::Hips ? &model : made[static_cast<std::size_t>(link.parent)];
    Object& object = world.CreateObject(std::string(HumanBoneName(link.bone)), under);
    object.transform.SetLocalPosition(RestPosition(link.bone));
    made[static_cast<std::size_t>(link.bone)] = &object;
  }
  // Set by the table's first row, so it is never null here.
  return *made[static_cast<std::size_t>(HumanBone::Hips)];
}

}  // namespace roam::platform
