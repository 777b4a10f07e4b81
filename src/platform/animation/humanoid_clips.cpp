/*
 * Turns a rig's measurements and a few joint angles into keyframed animation clips. Idle, Walk and
 * Run each hand a set of gait numbers to Cycle, which samples one stride from sine and cosine
 * curves, while Sit, Jump and GetUp write out their poses key by key. Every rotation is a local
 * turn away from a rest pose without rotation, so a straight standing body is the identity
 * everywhere. Hip positions come from the stored rig, so a clip belongs on a model built with the
 * same proportions. AddLocomotion puts the three gaits into one blended animator state.
 */
#include "platform/animation/humanoid_clips.h"

#include <cmath>
#include <numbers>

namespace roam::platform {
namespace {

// Keys fall at i/16 of the cycle and none at its very end, where the pose of key 0 would recur. A
// multiple of four puts keys exactly on the extremes: the legs are spread widest at i = 4 and 12
// and pass each other at i = 0 and 8.
constexpr int kKeysPerCycle = 16;

// Turns a hanging limb so its end moves forward (+z) by `degrees` (negative: backward). A
// positive turn about +x takes +y toward +z, so a limb along -y needs the opposite sign.
Quat Swing(float degrees) {
  // Swing(90) takes a limb hanging along (0, -1, 0) to (0, 0, 1), straight forward. Knees
  // therefore need negative angles to fold backward, elbows positive ones to fold forward.
  return Quat::AngleAxis(-degrees, Vec3::Right());
}

// Tips an upright bone (the spine, the hips) forward by `degrees`.
Quat Lean(float degrees) {
  // The sign is the reverse of Swing because the bone points up: Lean(90) takes +y to +z.
  return Quat::AngleAxis(degrees, Vec3::Right());
}

}  // namespace

// Shared by all gaits. Both sides use the same curves half a cycle apart, so the stride is
// symmetrical and joins up with its own start.
std::shared_ptr<const AnimationClip> HumanoidClips::Cycle(const Gait& gait) const {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = gait.name;
  clip->length = gait.length;
  clip->loop = true;
  // The bob is only ever subtracted from this rest height. With the default rig the walk has its
  // hips at 0.99 m as the legs pass and at 0.95 m at i = 4, where 1 - cos(2 * phase) is 2 and the
  // whole 0.04 m is taken off.
  const Vec3 hips = rig_.RestPosition(HumanBone::Hips);
  for (int i = 0; i < kKeysPerCycle; ++i) {
    const float t = gait.length * static_cast<float>(i) / kKeysPerCycle;
    const float phase = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kKeysPerCycle;
    // Zero and rising at i = 0, so the left leg starts under the body and moves forward, reaches
    // its front extreme at i = 4 and its rear one at i = 12.
    const float swing = std::sin(phase);
    // A knee bends while its leg travels forward, most as the foot passes under the body.
    const float leftKnee = gait.knee * std::max(0.0f, std::cos(phase));
    // The negated cosine gives the right knee the other half of the cycle: it is straight while
    // the left one bends, and bends most at i = 8.
    const float rightKnee = gait.knee * std::max(0.0f, -std::cos(phase));
    // Half the knee bend is added to the thigh so that the foot lifts under the body instead of
    // trailing behind. In the walk at i = 0 the left thigh is 20 degrees forward and the knee
    // folds 40 back, leaving the shin 20 degrees behind vertical.
    clip->AddRotationKey(HumanBone::LeftUpperLeg, t, Swing(gait.legSwing * swing + leftKnee * 0.5f))
        .AddRotationKey(HumanBone::RightUpperLeg, t,
                        Swing(-gait.legSwing * swing + rightKnee * 0.5f))
        .AddRotationKey(HumanBone::LeftLowerLeg, t, Swing(-leftKnee))
        .AddRotationKey(HumanBone::RightLowerLeg, t, Swing(-rightKnee))
        // Arms swing against the legs on their side.
        .AddRotationKey(HumanBone::LeftUpperArm, t, Swing(-gait.armSwing * swing))
        .AddRotationKey(HumanBone::RightUpperArm, t, Swing(gait.armSwing * swing))
        .AddRotationKey(HumanBone::LeftLowerArm, t, Swing(gait.elbow))
        .AddRotationKey(HumanBone::RightLowerArm, t, Swing(gait.elbow))
        .AddRotationKey(HumanBone::Spine, t, Lean(gait.lean))
        // The chest turns against the hips with each step.
        .AddRotationKey(HumanBone::Chest, t,
                        Quat::AngleAxis(0.25f * gait.armSwing * swing, Vec3::Up()))
        // Lowest with the legs spread, highest as they pass.
        .AddPositionKey(HumanBone::Hips, t,
                        hips - Vec3(0, gait.bob * 0.5f * (1 - std::cos(2 * phase)), 0));
  }
  return clip;
}

// Leg swing and knee bend are both zero, so the legs keep their rest rotation. The bob runs at
// twice the cycle's rate, giving two 1 cm dips in four seconds.
std::shared_ptr<const AnimationClip> HumanoidClips::Idle() const {
  // Breathing: the hips settle a little and the arms hang slightly bent.
  return Cycle({"Idle", 4.0f, 0, 0, 1.5f, 8, 0.01f, 2});
}

std::shared_ptr<const AnimationClip> HumanoidClips::Walk() const {
  // The numbers are matched to Gait's fields by position. Nearly all are floats, so reordering
  // those fields would still compile and quietly change the motion.
  return Cycle({"Walk", 1.1f, 25, 40, 20, 15, 0.04f, 4});
}

std::shared_ptr<const AnimationClip> HumanoidClips::Run() const {
  // With a knee bend of 90, the passing thigh is raised 45 degrees by the half-knee term alone.
  return Cycle({"Run", 0.7f, 45, 90, 40, 80, 0.08f, 12});
}

// A held pose: each bone it moves has a single key at time 0, so the length of 1 sets no visible
// pace. Thighs at 85 and knees at -80 leave the shins 5 degrees forward of vertical, and the spine
// leans back 8.
std::shared_ptr<const AnimationClip> HumanoidClips::Sit() const {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = "Sit";
  clip->length = 1;
  clip->loop = true;
  // Lowers the hips by just over half a thigh. The default rig gives 0.99 - 0.242 = 0.748 m above
  // the model's origin.
  const float seat = rig_.HipsHeight() - rig_.thigh * 0.55f;
  clip->AddPositionKey(HumanBone::Hips, 0, {0, seat, 0})
      .AddRotationKey(HumanBone::LeftUpperLeg, 0, Swing(85))
      .AddRotationKey(HumanBone::RightUpperLeg, 0, Swing(85))
      .AddRotationKey(HumanBone::LeftLowerLeg, 0, Swing(-80))
      .AddRotationKey(HumanBone::RightLowerLeg, 0, Swing(-80))
      .AddRotationKey(HumanBone::LeftUpperArm, 0, Swing(45))
      .AddRotationKey(HumanBone::RightUpperArm, 0, Swing(45))
      .AddRotationKey(HumanBone::LeftLowerArm, 0, Swing(35))
      .AddRotationKey(HumanBone::RightLowerArm, 0, Swing(35))
      .AddRotationKey(HumanBone::Spine, 0, Lean(-8));
  return clip;
}

// The hips dip for the crouch but never rise above their rest height, so the clip holds the pose
// changes only and the upward travel has to come from whatever moves the character.
std::shared_ptr<const AnimationClip> HumanoidClips::Jump() const {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = "Jump";
  clip->length = 0.9f;
  clip->loop = false;
  const Vec3 hips = rig_.RestPosition(HumanBone::Hips);
  // Crouch, stretch at take-off, tuck in the air, stand again.
  const struct {
    // Time is in seconds, dip in metres and the rest in degrees. The first and last rows are all
    // zero apart from time, which makes the clip begin and end in the rest pose; the last time
    // must stay equal to the clip's length.
    float t, thigh, knee, arms, dip;
  } keys[] = {{0, 0, 0, 0, 0},
              {0.15f, 35, 70, -30, 0.15f},
              {0.3f, -5, 5, 160, 0},
              {0.6f, 60, 100, 120, 0},
              {0.9f, 0, 0, 0, 0}};
  // Both sides get the same angles. The knee is stored as a positive bend and negated here: in the
  // crouch, thigh 35 and knee 70 put the shin 35 degrees behind vertical, keeping the feet roughly
  // below the hips.
  for (const auto& k : keys) {
    clip->AddPositionKey(HumanBone::Hips, k.t, hips - Vec3(0, k.dip, 0))
        .AddRotationKey(HumanBone::LeftUpperLeg, k.t, Swing(k.thigh))
        .AddRotationKey(HumanBone::RightUpperLeg, k.t, Swing(k.thigh))
        .AddRotationKey(HumanBone::LeftLowerLeg, k.t, Swing(-k.knee))
        .AddRotationKey(HumanBone::RightLowerLeg, k.t, Swing(-k.knee))
        .AddRotationKey(HumanBone::LeftUpperArm, k.t, Swing(k.arms))
        .AddRotationKey(HumanBone::RightUpperArm, k.t, Swing(k.arms));
  }
  return clip;
}

std::shared_ptr<const AnimationClip> HumanoidClips::GetUp(const char* name,
                                                          float lyingPitch) const {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = name;
  clip->length = 1.6f;
  clip->loop = false;
  const Vec3 standing = rig_.RestPosition(HumanBone::Hips);
  // The height of the hips above the ground while lying, a fixed 0.15 m whatever the rig's
  // proportions.
  const Vec3 lying(0, 0.15f, 0);
  // Lying flat, then on the knees (or sitting up), then standing.
  clip->AddPositionKey(HumanBone::Hips, 0, lying)
      .AddRotationKey(HumanBone::Hips, 0, Lean(lyingPitch))
      .AddPositionKey(HumanBone::Hips, 0.7f, Vec3(0, standing.y * 0.55f, 0))
      .AddRotationKey(HumanBone::Hips, 0.7f, Lean(lyingPitch * 0.3f))
      .AddRotationKey(HumanBone::LeftUpperLeg, 0, Swing(0))
      .AddRotationKey(HumanBone::RightUpperLeg, 0, Swing(0))
      .AddRotationKey(HumanBone::LeftUpperLeg, 0.7f, Swing(80))
      .AddRotationKey(HumanBone::RightUpperLeg, 0.7f, Swing(80))
      .AddRotationKey(HumanBone::LeftLowerLeg, 0.7f, Swing(-110))
      .AddRotationKey(HumanBone::RightLowerLeg, 0.7f, Swing(-110))
      .AddPositionKey(HumanBone::Hips, clip->length, standing)
      .AddRotationKey(HumanBone::Hips, clip->length, Quat::Identity())
      .AddRotationKey(HumanBone::LeftUpperLeg, clip->length, Quat::Identity())
      .AddRotationKey(HumanBone::RightUpperLeg, clip->length, Quat::Identity())
      .AddRotationKey(HumanBone::LeftLowerLeg, clip->length, Quat::Identity())
      .AddRotationKey(HumanBone::RightLowerLeg, clip->length, Quat::Identity());
  return clip;
}

// A positive pitch tips the body, which faces +z, forward onto its face.
std::shared_ptr<const AnimationClip> HumanoidClips::GetUpFront() const {
  return GetUp("GetUpFront", 90);
}

// A negative pitch lays it on its back, and the middle pose then leans backward by 27 degrees.
std::shared_ptr<const AnimationClip> HumanoidClips::GetUpBack() const {
  return GetUp("GetUpBack", -90);
}

// Builds three new clips on each call. The thresholds are added in rising order, 0, 0.2 and 0.7 by
// default, so a caller should keep 0 < walkAt < runAt.
AnimatorState& HumanoidClips::AddLocomotion(AnimatorLayer& layer, std::string state,
                                            std::string parameter, float walkAt,
                                            float runAt) const {
  return layer.AddState(std::move(state))
      .BlendBy(std::move(parameter))
      .AddBlendedClip(0, Idle())
      .AddBlendedClip(walkAt, Walk())
      .AddBlendedClip(runAt, Run());
}

}  // namespace roam::platform
