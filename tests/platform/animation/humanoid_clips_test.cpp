#include "platform/animation/humanoid_clips.h"

#include <gtest/gtest.h>

#include "platform/animation/animator.h"
#include "platform/scene/world.h"

namespace roam::platform {
namespace {

struct HumanoidClipsTest : ::testing::Test {
  World world;
  HumanoidRig rig;
  HumanoidClips clips{rig};
  Object& model = world.CreateObject("Model");
  Object& hips = rig.Build(world, model);
  Animator& animator = model.AddComponent<Animator>();

  Vec3 Bone(HumanBone bone) const { return animator.GetBoneTransform(bone)->Position(); }
};

TEST_F(HumanoidClipsTest, TheRigStandsOnItsSolesWithEveryBoneFoundByTheAnimator) {
  for (int b = 0; b < kHumanBoneCount; ++b) {
    const auto bone = static_cast<HumanBone>(b);
    SCOPED_TRACE(HumanBoneName(bone));
    Transform* t = animator.GetBoneTransform(bone);
    ASSERT_EQ(t != nullptr, HumanoidRig::HasBone(bone));
    if (!t || bone == HumanBone::Hips) continue;
    EXPECT_EQ(t->Parent(), &animator.GetBoneTransform(HumanoidRig::ParentOf(bone))->object());
  }
  EXPECT_EQ(&hips, &animator.GetBoneTransform(HumanBone::Hips)->object());
  // The soles (ankle height below the feet) touch the model's origin.
  EXPECT_NEAR(Bone(HumanBone::LeftFoot).y - rig.ankle, 0, 1e-5f);
  EXPECT_NEAR(Bone(HumanBone::RightFoot).y - rig.ankle, 0, 1e-5f);
  EXPECT_GT(Bone(HumanBone::Head).y, Bone(HumanBone::Chest).y);
  EXPECT_LT(Bone(HumanBone::LeftHand).x, 0);  // left is -x
}

TEST_F(HumanoidClipsTest, WalkingSwingsTheLegsInTurnAndTheLocomotionBlendFollowsSpeed) {
  auto controller = std::make_shared<AnimatorController>();
  controller->AddFloat("Speed");
  clips.AddLocomotion(controller->AddLayer("Base"));
  animator.SetController(controller);
  const float walkLength = clips.Walk()->length;

  // Standing still: the idle clip, its legs straight under the hips.
  world.Frame(0.02f);
  EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo(0).length, clips.Idle()->length);
  EXPECT_NEAR(Bone(HumanBone::LeftFoot).z, 0, 0.01f);

  // Walking: a quarter into the cycle the left foot is ahead and the right behind, half a
  // cycle later the other way round; the hips dip with the legs spread.
  animator.SetFloat("Speed", 0.2f);
  animator.Play("Locomotion", 0, 0.25f);
  world.Frame(0);
  EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo(0).length, walkLength);
  EXPECT_GT(Bone(HumanBone::LeftFoot).z, 0.1f);
  EXPECT_LT(Bone(HumanBone::RightFoot).z, -0.1f);
  EXPECT_LT(Bone(HumanBone::LeftHand).z, 0);  // the arm swings against its leg
  EXPECT_LT(Bone(HumanBone::Hips).y, rig.HipsHeight() - 0.02f);
  animator.Play("Locomotion", 0, 0.75f);
  world.Frame(0);
  EXPECT_LT(Bone(HumanBone::LeftFoot).z, -0.1f);
  EXPECT_GT(Bone(HumanBone::RightFoot).z, 0.1f);

  // Between walk and run the cycle's length is between theirs and the stride grows.
  animator.Play("Locomotion", 0, 0.25f);
  world.Frame(0);
  const float walkStride = Bone(HumanBone::LeftFoot).z;
  animator.SetFloat("Speed", 0.45f);
  world.Frame(0);
  const float length = animator.GetCurrentAnimatorStateInfo(0).length;
  EXPECT_LT(length, walkLength);
  EXPECT_GT(length, clips.Run()->length);
  EXPECT_GT(Bone(HumanBone::LeftFoot).z, walkStride);
}

TEST_F(HumanoidClipsTest, OneShotClipsEndStandingAndSittingLowersTheHips) {
  for (const auto& clip : {clips.Jump(), clips.GetUpFront(), clips.GetUpBack()}) {
    SCOPED_TRACE(clip->name);
    EXPECT_FALSE(clip->loop);
    AnimationPose start, end;
    clip->Sample(0, start);
    clip->Sample(clip->length, end);
    EXPECT_NEAR(end[HumanBone::Hips].position.y, rig.HipsHeight(), 1e-5f);
    EXPECT_LT(Angle(end[HumanBone::LeftUpperLeg].rotation, Quat::Identity()), 0.1f);
  }
  AnimationPose lyingFront, lyingBack;
  clips.GetUpFront()->Sample(0, lyingFront);
  clips.GetUpBack()->Sample(0, lyingBack);
  // Face down the body's front points at the ground, on the back at the sky.
  EXPECT_LT((lyingFront[HumanBone::Hips].rotation * Vec3::Forward()).y, -0.9f);
  EXPECT_GT((lyingBack[HumanBone::Hips].rotation * Vec3::Forward()).y, 0.9f);

  AnimationPose seated;
  clips.Sit()->Sample(0, seated);
  EXPECT_LT(seated[HumanBone::Hips].position.y, rig.HipsHeight() - 0.2f);
}

}  // namespace
}  // namespace roam::platform
