/*
 * Moves a target and checks where the camera rig goes. Frame by frame the rig closes part of the
 * gap to a spot behind and above the target and turns to look at it, or, with faceHeading, keeps a
 * fixed tilt along the target's heading. It goes to the spot at once on Snap, or when the gap is
 * larger than snapDistance.
 */
#include "platform/controllers/car_camera_rig.h"

#include <gtest/gtest.h>

#include "controller_fixture.h"

namespace roam::platform {
namespace {

class ControllerCarCamera : public testing::ControllerWorld {
 protected:
  void SetUp() override {
    ControllerWorld::SetUp();
    target = &world.CreateObject("Driver");
    rigObject = &world.CreateObject("CameraRig");
    // The test for staying put compares against exactly this position.
    rigObject->transform.SetPosition({0, 2.3f, -6.5f});
    rig = &rigObject->AddComponent<CarCameraRig>();
    rig->target = target;
  }

  Object* target = nullptr;
  Object* rigObject = nullptr;
  CarCameraRig* rig = nullptr;
};

TEST_F(ControllerCarCamera, GlidesBehindAndAboveTheTargetLookingAtIt) {
  target->transform.SetPositionAndRotation({20, 0, 10}, Quat::Euler(0, 90, 0));
  Run(0.1f);
  const Vec3 early = rigObject->transform.Position();
  // At 90 degrees of yaw the target faces +x, so behind it is -x: the spot is (20 - distance,
  // height, 10).
  const Vec3 spot = Vec3(20, 0, 10) + Vec3(-rig->distance, rig->height, 0);
  EXPECT_GT(Distance(early, spot), 3.0f) << "moves smoothly, not at once";

  Run(5.0f);
  const Vec3 settled = rigObject->transform.Position();
  EXPECT_LT(Distance(settled, spot), 0.2f);
  const Vec3 toTarget = (Vec3(20, rig->lookHeight, 10) - settled).Normalized();
  EXPECT_GT(Dot(rigObject->transform.Forward(), toTarget), 0.999f);
}

// Facing the heading, the tilt is the same whether the rig lags behind a speeding target
// or sits on a stopped one.
TEST_F(ControllerCarCamera, FacingTheHeadingKeepsItsTiltWhateverTheLag) {
  rig->faceHeading = true;
  rig->pitch = 8;
  // With both offsets at 0 the rig aims for the target itself, so the gap measured below is lag
  // alone.
  rig->distance = 0;
  rig->height = 0;
  target->transform.SetPositionAndRotation({0, 0, 0}, Quat::Euler(0, 90, 0));
  rig->Snap();
  for (const float speed : {30.0f, 0.0f}) {
    SCOPED_TRACE(speed);
    for (int i = 0; i < 100; ++i) {
      target->transform.SetPosition(target->transform.Position() + Vec3(speed * 0.02f, 0, 0));
      Run(0.02f);
    }
    const Vec3 lag = target->transform.Position() - rigObject->transform.Position();
    // The rig settles where it closes the gap as fast as the target opens it: with a followSpeed
    // of 5, a speed of 30 would leave 6 and a stopped target 0.
    EXPECT_NEAR(lag.x, speed / rig->followSpeed, 0.5f);
    const Vec3 angles = rigObject->transform.EulerAngles();
    EXPECT_NEAR(angles.x, 8, 0.01f);
    EXPECT_NEAR(angles.y, 90, 0.01f);
  }
}

TEST_F(ControllerCarCamera, StaysPutWhileDisabledOrWithoutATarget) {
  rig->SetEnabled(false);
  target->transform.SetPosition({50, 0, 50});
  Run(1.0f);
  EXPECT_EQ(rigObject->transform.Position(), Vec3(0, 2.3f, -6.5f));

  rig->SetEnabled(true);
  // Cleared before the next frame, so the enabled rig gets no chance to move toward the target.
  rig->target = nullptr;
  Run(1.0f);
  EXPECT_EQ(rigObject->transform.Position(), Vec3(0, 2.3f, -6.5f));

  rig->target = target;  // far away: it jumps there rather than gliding 80 m
  rig->snapDistance = 20;
  Run(0.02f);
  EXPECT_LT(Distance(rigObject->transform.Position(), Vec3(50, rig->height, 50 - rig->distance)),
            0.01f);
}

}  // namespace
}  // namespace roam::platform
