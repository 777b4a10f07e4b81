/*
 * Builds the rider's animation controller out of poses made in code. Ride bends copies of the
 * sitting clip for the blended base layer, and Legs makes the clips for the reverse and low-speed
 * layers, whose weights BikerAnim sets while riding.
 */
#include "characters/biker_animator_controller.h"

#include "platform/animation/humanoid_clips.h"

namespace roam {

using namespace roam::platform;

namespace {

// Seated on the bike, hands forward to the grips, the body leaning `side` (−1 .. 1).
std::shared_ptr<const AnimationClip> Ride(const HumanoidClips& clips, const char* name,
                                          float side) {
  // A copy, so the spine key added below does not change the shared sitting clip.
  auto clip = std::make_shared<AnimationClip>(*clips.Sit());
  clip->name = name;
  // The 15 degree pitch is applied first and the lean after it: side 1 turns by −20 degrees, side
  // 0 leaves only the pitch.
  clip->AddRotationKey(
      HumanBone::Spine, 0,
      Quat::AngleAxis(-20 * side, Vec3::Forward()) * Quat::AngleAxis(15, Vec3::Right()));
  return clip;
}

// One leg reaching for the ground (the left at low speed), or both pushing back.
std::shared_ptr<const AnimationClip> Legs(const char* name, float leftThigh, float rightThigh,
                                          float knee) {
  // Only the four leg bones get keys; FootDown turns the left thigh by −20 degrees and the right
  // by −85.
  auto clip = std::make_shared<AnimationClip>();
  clip->name = name;
  clip->loop = true;
  clip->AddRotationKey(HumanBone::LeftUpperLeg, 0, Quat::AngleAxis(-leftThigh, Vec3::Right()))
      .AddRotationKey(HumanBone::RightUpperLeg, 0, Quat::AngleAxis(-rightThigh, Vec3::Right()))
      .AddRotationKey(HumanBone::LeftLowerLeg, 0, Quat::AngleAxis(knee, Vec3::Right()))
      .AddRotationKey(HumanBone::RightLowerLeg, 0, Quat::AngleAxis(knee, Vec3::Right()));
  return clip;
}

}  // namespace

std::shared_ptr<const AnimatorController> BuildBikerController() {
  const HumanoidClips clips;
  auto controller = std::make_shared<AnimatorController>();
  controller->name = "Biker";
  // BikerAnim sets these floats by the same names; of the three, only "lean" drives a blend here.
  for (const char* value : {"lean", "moveAlong", "reverseSpeed"}) controller->AddFloat(value);

  AnimatorLayer& base = controller->AddLayer("Base Layer", 1, true);  // hands posed by IK
  base.AddState("Ride")
      .BlendBy("lean")
      .AddBlendedClip(-1, Ride(clips, "RideLeanLeft", -1))
      .AddBlendedClip(0, Ride(clips, "Ride", 0))
      .AddBlendedClip(1, Ride(clips, "RideLeanRight", 1));
  // The order of these calls fixes the indices 1, 2 and 3 that other code uses to set weights.
  controller->AddLayer("Pistol").AddState("PistolAim").SetClip(clips.Idle());
  controller->AddLayer("Reverse").AddState("PushBack").SetClip(Legs("PushBack", 40, 40, 30));
  controller->AddLayer("LowSpeed").AddState("FootDown").SetClip(Legs("FootDown", 20, 85, 20));
  return controller;
}

}  // namespace roam
