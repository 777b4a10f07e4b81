/*
 * Exercises a camera rig that trails a target in position, heading and tilt. Each test begins with
 * the rig already resting on a target 50 m up, then moves or turns that target. Running the world
 * shows the smoothed approach, while Snap puts the rig at its end pose at once, so exact values
 * can be compared without waiting.
 */
#include "platform/controllers/follow_camera_rig.h"

#include <gtest/gtest.h>

#include "controller_fixture.h"
#include "platform/physics/rigid_body.h"

namespace roam::platform {
namespace {

class ControllerFollowCamera : public testing::ControllerWorld {
 protected:
  void SetUp() override {
    ControllerWorld::SetUp();
    target = &world.CreateObject("Plane");
    target->transform.SetPosition({0, 50, 0});
    rigObject = &world.CreateObject("AutoCam");
    rig = &rigObject->AddComponent<FollowCameraRig>();
    rig->target = target;
    rig->offset = {0, 0, 0};
    Run(0.1f);
  }

  Object* target = nullptr;
  Object* rigObject = nullptr;
  FollowCameraRig* rig = nullptr;
};

TEST_F(ControllerFollowCamera, FollowsPositionAndHeadingSmoothly) {
  EXPECT_EQ(rigObject->transform.Position(), Vec3(0, 50, 0)) << "starts on its target";
  target->transform.SetPositionAndRotation({30, 50, 0}, Quat::Euler(0, 90, 0));
  Run(0.1f);
  // A tenth of a second in, the rig must have left x = 0 but still be well short of 30, which
  // rules out both a stuck rig and an instant jump.
  const float x = rigObject->transform.Position().x;
  EXPECT_GT(x, 1.0f);
  EXPECT_LT(x, 25.0f);
  const float heading = Heading(*rigObject);
  EXPECT_GT(heading, 1.0f);
  EXPECT_LT(heading, 60.0f);

  Run(8.0f);
  EXPECT_LT(Distance(rigObject->transform.Position(), {30, 50, 0}), 0.05f);
  EXPECT_NEAR(Heading(*rigObject), 90.0f, 0.5f);
}

TEST_F(ControllerFollowCamera, OffsetTurnsWithTheHeadingAndTiltIsOptional) {
  rig->offset = {0, 3, -10};
  target->transform.SetRotation(Quat::Euler(-20, 90, 0));  // climbing, heading +x
  rig->Snap();
  // The climb of −20° reads back as 340°, the same angle counted from 0 to 360.
  EXPECT_NEAR(rigObject->transform.EulerAngles().x, 340.0f, 0.1f);
  rig->followTilt = false;
  rig->Snap();
  // With the heading along +x, the offset's −10 forward becomes −10 in x and its 3 up lifts 50 to
  // 53. Were the 20° tilt still applied, both numbers would differ.
  EXPECT_LT(Distance(rigObject->transform.Position(), {-10, 53, 0}), 1e-3f);
  EXPECT_NEAR(Heading(*rigObject), 90.0f, 1e-3f);
}

TEST_F(ControllerFollowCamera, HeadsAlongTheTargetsFlightPathOnceFast) {
  RigidBody& body = target->AddComponent<RigidBody>();
  body.useGravity = false;
  target->transform.SetRotation(Quat::Identity());
  body.SetVelocity({20, 0, 0});  // sliding sideways, nose still along +z
  rig->Snap();
  EXPECT_NEAR(Heading(*rigObject), 90.0f, 1.0f);
  // At 2 m/s the direction of travel no longer counts and the heading comes from the target's own
  // rotation, which is 0°.
  body.SetVelocity({2, 0, 0});
  rig->Snap();
  EXPECT_NEAR(Heading(*rigObject), 0.0f, 1.0f);
}

TEST_F(ControllerFollowCamera, DisabledItStays) {
  rig->SetEnabled(false);
  target->transform.SetPosition({100, 0, 0});
  Run(1.0f);
  EXPECT_EQ(rigObject->transform.Position(), Vec3(0, 50, 0));
}

TEST_F(ControllerFollowCamera, CanFollowInThePhysicsStep) {
  rig->updateInPhysicsStep = true;
  target->transform.SetPosition({10, 50, 0});
  world.SetTimeScale(1);
  Run(6.0f);
  EXPECT_LT(Distance(rigObject->transform.Position(), {10, 50, 0}), 0.05f);
  world.SetTimeScale(0);  // no steps: it waits
  target->transform.SetPosition({20, 50, 0});
  Run(1.0f);
  EXPECT_LT(Distance(rigObject->transform.Position(), {10, 50, 0}), 0.05f);
}

}  // namespace
}  // namespace roam::platform
