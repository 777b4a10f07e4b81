/*
 * Checks two components that make one object follow others: a camera that takes a target's place
 * and heading, and a rotation copier fed by two sources. Each test sets up bare objects in a
 * World, steps a single frame and reads back the follower's transform.
 */
#include <gtest/gtest.h>

#include "characters/copy_rot.h"
#include "characters/follow_target_camera.h"
#include "platform/math/mathf.h"
#include "platform/scene/world.h"

namespace roam::testing {
namespace {

using namespace roam::platform;

TEST(FollowTargetCamera, LooksAlongTheTargetsHeadingOrWorldForwardWhenItPointsUp) {
  struct Case {
    Vec3 targetEuler;
    float expectedYaw;
  };
  // Only the heading survives: pitch 20 and roll 30 are dropped and yaw 45 stays. Pitched by 90
  // either way, the target's forward has no level part, so the expected yaw is 0 even where the
  // target's own is 70.
  for (const Case c :
       {Case{{0, 90, 0}, 90}, Case{{20, 45, 30}, 45}, Case{{-90, 70, 0}, 0}, Case{{90, 0, 0}, 0}}) {
    World world;
    Object& target = world.CreateObject("Target");
    target.transform.SetPosition(Vec3(5, 2, 3));
    target.transform.SetEulerAngles(c.targetEuler);
    Object& camera = world.CreateObject("Camera");
    // Starts turned away, and away from the target's position, so a camera that never moved would
    // fail.
    camera.transform.SetEulerAngles(Vec3(0, 200, 0));
    camera.AddComponent<FollowTargetCamera>().Target = &target;
    // With the default rates a frame of 0.2 s lands right on the target.
    world.Frame(0.2f);
    EXPECT_NEAR(Distance(camera.transform.Position(), target.transform.Position()), 0, 1e-4f);
    EXPECT_NEAR(DeltaAngle(camera.transform.EulerAngles().y, c.expectedYaw), 0, 0.1f);
    EXPECT_NEAR(DeltaAngle(camera.transform.EulerAngles().x, 0), 0, 0.1f);
  }
}

TEST(CopyRot, ScalesThePitchOfOneAndCopiesTheTurnOfTheOther) {
  World world;
  Object& pitchSource = world.CreateObject("Pitch");
  pitchSource.transform.SetEulerAngles(Vec3(25, 10, 0));
  Object& turnSource = world.CreateObject("Turn");
  turnSource.transform.SetEulerAngles(Vec3(0, 120, 15));
  Object& o = world.CreateObject("Copy");
  auto& copy = o.AddComponent<CopyRot>();
  copy.TargetRot = &pitchSource;
  copy.ParentTransform = &turnSource;
  // A factor for each axis of the pitch source: 25 * -1 = -25, while its yaw of 10 is multiplied
  // by 0 and leaves the copied 120 alone.
  copy.TheRot = Vec3(-1, 0, 0);
  world.Frame(0.02f);
  const Vec3 e = o.transform.EulerAngles();
  // Euler angles may come back as 335 instead of -25; DeltaAngle treats the two as equal.
  EXPECT_NEAR(DeltaAngle(e.x, -25), 0, 0.01f);
  EXPECT_NEAR(DeltaAngle(e.y, 120), 0, 0.01f);
  EXPECT_NEAR(DeltaAngle(e.z, 15), 0, 0.01f);
}

}  // namespace
}  // namespace roam::testing
