#include "platform/physics/character_joint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "physics_fixture.h"

namespace roam::platform {
namespace {

using testing::PhysicsFixture;

TEST(PhysicsJointTest, HoldsTwoBodiesUnderAPullAndLetsGoWhenRemoved) {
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

  // Unhitched (the joint disabled): the car goes on pulling, the trailer rolls on at the
  // speed it had.
  hitch.SetEnabled(false);
  const float trailerSpeed = trailer.Velocity().z;
  for (int i = 0; i < 50; ++i) {
    car.AddForce(Vec3(0, 0, 6000));
    f.world.Frame(0.02f);
  }
  EXPECT_FALSE(hitch.IsConnected());
  EXPECT_NEAR(trailer.Velocity().z, trailerSpeed, 0.01f);
  EXPECT_GT(car.transform().Position().z - trailer.transform().Position().z, 6);

  // Hitched again where they are now: held at that distance.
  hitch.SetEnabled(true);
  f.world.Frame(0.02f);
  EXPECT_TRUE(hitch.IsConnected());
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

// A rope's fixed end: a joint with no connected body holds its body's anchor to the world
// point where it took hold, while the body swings about it; clearing the connected body of
// a hitched joint anchors it to the world where it is at that moment.
TEST(PhysicsJointTest, AJointWithoutAConnectedBodyHoldsItsBodyToTheWorld) {
  PhysicsFixture f;
  RigidBody& weight = f.DynamicBox("Weight", Vec3(0, 5, 0), Vec3(0.4f, 0.4f, 0.4f), 20);
  auto& rope = weight.object().AddComponent<CharacterJoint>();
  rope.anchor = Vec3(-1.5f, 0, 0);  // 1.5 m to the side: the weight swings down from there
  rope.swing1Limit = rope.swing2Limit = 85;
  rope.lowTwistLimit = -180;
  rope.highTwistLimit = 180;
  const Vec3 fixedEnd(-1.5f, 5, 0);
  float lowest = 5;
  for (int i = 0; i < 100; ++i) {
    f.world.Frame(0.02f);
    ASSERT_TRUE(rope.IsConnected());
    ASSERT_LT(Distance(weight.transform().TransformPoint(rope.anchor), fixedEnd), 0.06f)
        << "step " << i;
    lowest = std::min(lowest, weight.transform().Position().y);
  }
  EXPECT_LT(lowest, 4.0f);  // it swung, it did not hang still

  // Hitched to a body, then let go of it: the anchor holds where it is now.
  RigidBody& cart = f.DynamicBox("Cart", Vec3(10, 5, 0), Vec3(1, 1, 1), 5);
  cart.useGravity = false;
  auto& hitch = cart.object().AddComponent<CharacterJoint>();
  hitch.anchor = Vec3(0, 0, 1);
  hitch.connectedBody = &weight;
  f.world.Frame(0.02f);
  hitch.connectedBody = nullptr;
  cart.SetVelocity(Vec3(0, 0, 3));
  f.world.Frame(0.02f);
  const Vec3 heldAt = cart.transform().TransformPoint(hitch.anchor);
  f.Run(1);
  EXPECT_TRUE(hitch.IsConnected());
  EXPECT_LT(Distance(cart.transform().TransformPoint(hitch.anchor), heldAt), 0.03f);
  EXPECT_LT(Distance(heldAt, Vec3(10, 5, 1)), 0.1f);
}

// A slack joint is a rope from its anchor to the connected body's origin, as long as it
// was when it took hold: nearer, the body moves freely; at the length the rope holds it,
// and a body moving across the rope swings round on it.
TEST(PhysicsJointTest, ASlackJointIsARopeThatHoldsOnlyAtItsLength) {
  PhysicsFixture f;
  RigidBody& post = f.DynamicBox("Post", Vec3(0, 0, 0));
  post.isKinematic = true;
  RigidBody& car = f.DynamicBox("Car", Vec3(10, 0, 0), Vec3(2, 1, 4), 1500);
  car.useGravity = false;
  car.transform().SetRotation(Quat::Euler(0, -90, 0));  // facing the post
  auto& rope = car.object().AddComponent<CharacterJoint>();
  rope.anchor = Vec3(0, 0, 2);  // the car's nose, 8 m from the post
  rope.slack = true;
  rope.connectedBody = &post;
  f.world.Frame(0.02f);
  ASSERT_TRUE(rope.IsConnected());
  const float length = Distance(car.transform().TransformPoint(rope.anchor), Vec3());
  const auto out = [&] { return Distance(car.transform().TransformPoint(rope.anchor), Vec3()); };

  // Toward the post: the rope hangs slack and nothing slows the car.
  car.SetVelocity(Vec3(-4, 0, 0));
  f.Run(1);
  EXPECT_NEAR(car.Velocity().x, -4, 0.01f);
  EXPECT_LT(out(), length - 3.5f);

  // Away again: it is held at the rope's length.
  car.SetVelocity(Vec3(6, 0, 0));
  float farthest = 0;
  for (int i = 0; i < 100; ++i) {
    f.world.Frame(0.02f);
    farthest = std::max(farthest, out());
  }
  EXPECT_LT(farthest, length + 0.05f);
  EXPECT_GT(out(), length - 0.1f);
  EXPECT_LT(std::fabs(car.Velocity().x), 0.3f) << "the rope took its way out";

  // Across the rope it swings round the post at the rope's length.
  car.SetVelocity(Vec3(0, 0, 5));
  float nearest = length;
  farthest = 0;
  for (int i = 0; i < 100; ++i) {
    f.world.Frame(0.02f);
    nearest = std::min(nearest, out());
    farthest = std::max(farthest, out());
  }
  EXPECT_LT(farthest, length + 0.1f);
  EXPECT_GT(nearest, length - 0.5f);
  EXPECT_GT(car.transform().Position().z, 4) << "it went round, not off";
  EXPECT_TRUE(rope.IsConnected());
}

}  // namespace
}  // namespace roam::platform
