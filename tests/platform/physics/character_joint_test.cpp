#include "platform/physics/character_joint.h"

#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace roam::platform {
namespace {

using testing::PhysicsFixture;

TEST(PhysicsJointTest, HoldsTwoBodiesUnderAPullAndReleasesWhenCleared) {
  PhysicsFixture f;
  // A heavy car and a trailer 3 m behind it, hitched at the point between them.
  RigidBody& car = f.DynamicBox("Car", Vec3(0, 0, 0), Vec3(2, 1, 4), 1500);
  RigidBody& trailer = f.DynamicBox("Trailer", Vec3(0, 0, -5), Vec3(2, 1, 2), 500);
  car.useGravity = trailer.useGravity = false;
  auto& hitch = trailer.object().AddComponent<CharacterJoint>();
  hitch.anchor = Vec3(0, 0, 2);  // 2 m in front of the trailer: 1 m behind the car's back
  hitch.axis = Vec3(0, 1, 0);
  hitch.lowTwistLimit = -60;
  hitch.highTwistLimit = 60;
  hitch.enableProjection = true;
  hitch.connectedBody = &car;
  f.world.Frame(0.02f);
  EXPECT_TRUE(hitch.IsConnected());

  // The car pulls away with 6000 N for two seconds: the trailer comes along.
  for (int i = 0; i < 100; ++i) {
    car.AddForce(Vec3(0, 0, 6000));
    f.world.Frame(0.02f);
    const Vec3 anchorOnTrailer = trailer.transform().TransformPoint(hitch.anchor);
    const Vec3 anchorOnCar = car.transform().TransformPoint(Vec3(0, 0, -3));
    ASSERT_LT(Distance(anchorOnTrailer, anchorOnCar), 0.05f) << "step " << i;
  }
  EXPECT_NEAR(car.Velocity().z, 6000.0f * 2 / 2000, 0.2f);
  EXPECT_NEAR(trailer.Velocity().z, car.Velocity().z, 0.1f);

  // Unhitched: the car goes on pulling, the trailer rolls on at the speed it had.
  hitch.connectedBody = nullptr;
  const float trailerSpeed = trailer.Velocity().z;
  for (int i = 0; i < 50; ++i) {
    car.AddForce(Vec3(0, 0, 6000));
    f.world.Frame(0.02f);
  }
  EXPECT_FALSE(hitch.IsConnected());
  EXPECT_NEAR(trailer.Velocity().z, trailerSpeed, 0.01f);
  EXPECT_GT(car.transform().Position().z - trailer.transform().Position().z, 6);

  // Hitched again where they are now: held at that distance.
  hitch.connectedBody = &car;
  f.world.Frame(0.02f);
  const float gap = car.transform().Position().z - trailer.transform().Position().z;
  for (int i = 0; i < 50; ++i) {
    car.AddForce(Vec3(0, 0, 6000));
    f.world.Frame(0.02f);
  }
  EXPECT_NEAR(car.transform().Position().z - trailer.transform().Position().z, gap, 0.05f);
}

TEST(PhysicsJointTest, TwistLimitsBoundTheTurnAboutTheAxis) {
  PhysicsFixture f;
  RigidBody& post = f.DynamicBox("Post", Vec3(0, 0, 0));
  post.isKinematic = true;
  RigidBody& arm = f.DynamicBox("Arm", Vec3(0, 0, 1.5f));
  arm.useGravity = false;
  auto& joint = arm.object().AddComponent<CharacterJoint>();
  joint.anchor = Vec3(0, 0, -1);
  joint.axis = Vec3(0, 0, 1);  // twist about the arm's length
  joint.lowTwistLimit = -10;
  joint.highTwistLimit = 30;
  joint.connectedBody = &post;
  f.world.Frame(0.02f);
  arm.AddTorque(Vec3(0, 0, 5), ForceMode::VelocityChange);
  f.Run(1);
  const float roll = arm.transform().EulerAngles().z;
  EXPECT_NEAR(roll, 30, 3);
  EXPECT_NEAR(Distance(arm.transform().TransformPoint(joint.anchor), Vec3(0, 0, 0.5f)), 0, 0.02f);
}

}  // namespace
}  // namespace roam::platform
