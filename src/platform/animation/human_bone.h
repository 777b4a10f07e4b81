#pragma once

#include <optional>
#include <string_view>

namespace roam::platform {

// The bones of a humanoid body. An animator finds each one as the descendant object of
// the same name (see Animator::GetBoneTransform).
enum class HumanBone {
  Hips,
  LeftUpperLeg,
  RightUpperLeg,
  LeftLowerLeg,
  RightLowerLeg,
  LeftFoot,
  RightFoot,
  Spine,
  Chest,
  UpperChest,
  Neck,
  Head,
  LeftShoulder,
  RightShoulder,
  LeftUpperArm,
  RightUpperArm,
  LeftLowerArm,
  RightLowerArm,
  LeftHand,
  RightHand,
  LeftToes,
  RightToes,
  LeftEye,
  RightEye,
  Jaw,
  Count,
};

inline constexpr int kHumanBoneCount = static_cast<int>(HumanBone::Count);

// "Hips", "LeftUpperArm", ...: the enumerator's own name.
std::string_view HumanBoneName(HumanBone bone);
std::optional<HumanBone> ParseHumanBone(std::string_view name);

// The four limb ends that inverse kinematics can pull to a goal.
enum class AvatarIKGoal { LeftFoot, RightFoot, LeftHand, RightHand };
inline constexpr int kIkGoalCount = 4;
HumanBone BoneOfGoal(AvatarIKGoal goal);

}  // namespace roam::platform
