/*
 * Translates between humanoid bones, their names and the IK goals that drive them, using one fixed
 * name table.
 */
#include "platform/animation/human_bone.h"

#include <array>

namespace roam::platform {
namespace {

// Indexed by the value of HumanBone, so the order here must follow the enum; both lookups rely on
// it.
constexpr std::array<std::string_view, kHumanBoneCount> kNames = {
    "Hips",          "LeftUpperLeg", "RightUpperLeg", "LeftLowerLeg",  "RightLowerLeg",
    "LeftFoot",      "RightFoot",    "Spine",         "Chest",         "UpperChest",
    "Neck",          "Head",         "LeftShoulder",  "RightShoulder", "LeftUpperArm",
    "RightUpperArm", "LeftLowerArm", "RightLowerArm", "LeftHand",      "RightHand",
    "LeftToes",      "RightToes",    "LeftEye",       "RightEye",      "Jaw",
};

}  // namespace

std::string_view HumanBoneName(HumanBone bone) {
  const int index = static_cast<int>(bone);
  // A value outside the table yields an empty name instead of reading past the end.
  if (index < 0 || index >= kHumanBoneCount) return "";
  return kNames[static_cast<std::size_t>(index)];
}

std::optional<HumanBone> ParseHumanBone(std::string_view name) {
  for (int i = 0; i < kHumanBoneCount; ++i) {
    // The match is exact, including case, so "hips" finds nothing.
    if (kNames[static_cast<std::size_t>(i)] == name) return static_cast<HumanBone>(i);
  }
  return std::nullopt;
}

HumanBone BoneOfGoal(AvatarIKGoal goal) {
  switch (goal) {
    case AvatarIKGoal::LeftFoot:
      return HumanBone::LeftFoot;
    case AvatarIKGoal::RightFoot:
      return HumanBone::RightFoot;
    case AvatarIKGoal::LeftHand:
      return HumanBone::LeftHand;
    case AvatarIKGoal::RightHand:
      return HumanBone::RightHand;
  }
  // Reached only by a value outside the four goals.
  return HumanBone::Hips;
}

}  // namespace roam::platform
