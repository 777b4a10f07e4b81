#include "platform/animation/animation_clip.h"

#include <gtest/gtest.h>

namespace roam::platform {
namespace {

Quat Yaw(float degrees) {
  return Quat::AngleAxis(degrees, Vec3::Up());
}

float YawOf(const AnimationPose& pose, HumanBone bone) {
  return pose[bone].rotation.EulerAngles().y;
}

TEST(AnimationClipTest, SamplesBetweenKeysAndHoldsOrWrapsAtTheEnds) {
  AnimationClip clip;
  clip.length = 2;
  clip.loop = false;
  // Added out of order; the key at 1.5 is replaced.
  clip.AddRotationKey(HumanBone::Head, 1.5f, Yaw(10))
      .AddRotationKey(HumanBone::Head, 0.5f, Yaw(0))
      .AddRotationKey(HumanBone::Head, 1.5f, Yaw(80))
      .AddPositionKey(HumanBone::Hips, 0.5f, {0, 1, 0})
      .AddPositionKey(HumanBone::Hips, 1.5f, {0, 0, 0});

  struct Case {
    bool loop;
    float time;
    float yaw;
    float height;
  };
  const Case cases[] = {
      {false, 1.0f, 40, 0.5f},   // half-way between the keys
      {false, 0.0f, 0, 1},       // before the first key: held
      {false, 1.9f, 80, 0},      // after the last: held
      {false, 7.0f, 80, 0},      // past the clip: clamped
      {true, 1.75f, 60, 0.25f},  // a loop runs from the last key back into the first
      {true, 0.25f, 20, 0.75f},  // ... across the clip's end
      {true, 3.0f, 40, 0.5f},    // and wraps
      {true, -1.0f, 40, 0.5f},   // negative times too
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "loop " << c.loop << " at " << c.time);
    clip.loop = c.loop;
    AnimationPose pose;
    clip.Sample(c.time, pose);
    EXPECT_NEAR(YawOf(pose, HumanBone::Head), c.yaw, 1e-3f);
    EXPECT_NEAR(pose[HumanBone::Hips].position.y, c.height, 1e-5f);
    EXPECT_EQ(pose[HumanBone::Head].rotationWeight, 1);
    EXPECT_EQ(pose[HumanBone::Head].positionWeight, 0);  // no position keys: not animated
    EXPECT_EQ(pose[HumanBone::Chest].rotationWeight, 0);
  }
}

TEST(AnimationPoseTest, MixesSharedChannelsAndKeepsTheOthersAndLayersOverride) {
  AnimationPose base;
  base[HumanBone::Head] = {Yaw(0), {}, 1, 0};
  base[HumanBone::Spine] = {Yaw(30), {}, 1, 0};
  AnimationPose other;
  other[HumanBone::Head] = {Yaw(90), {}, 1, 0};
  other[HumanBone::Chest] = {Yaw(60), {}, 1, 0};

  AnimationPose mixed = base;
  mixed.Mix(other, 0.5f);
  EXPECT_NEAR(YawOf(mixed, HumanBone::Head), 45, 1e-3f);
  EXPECT_NEAR(YawOf(mixed, HumanBone::Spine), 30, 1e-3f);  // only the first has it
  EXPECT_NEAR(YawOf(mixed, HumanBone::Chest), 60, 1e-3f);  // only the second has it

  // A layer at weight 0.5: shared channels go half-way; one only the layer animates is
  // handed on at half weight, for the writer to blend from the bone's own pose.
  AnimationPose layered = base;
  layered.Override(other, 0.5f);
  EXPECT_NEAR(YawOf(layered, HumanBone::Head), 45, 1e-3f);
  EXPECT_NEAR(YawOf(layered, HumanBone::Spine), 30, 1e-3f);
  EXPECT_FLOAT_EQ(layered[HumanBone::Chest].rotationWeight, 0.5f);
  EXPECT_FLOAT_EQ(layered[HumanBone::Spine].rotationWeight, 1);
}

}  // namespace
}  // namespace roam::platform
