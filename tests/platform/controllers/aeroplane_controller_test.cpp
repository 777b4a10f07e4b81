/*
 * Flies a test aeroplane from a runway and checks the chain from input to motion: the user control
 * hands its values to the controller, which works the throttle and engine and moves the rigid
 * body. The fixture's tests write to the control and let frames carry the values on. The last test
 * builds a bare hull and calls Move itself, frame by frame. Flight results come from physics, so
 * they are checked against wide limits and not exact paths.
 */
#include "platform/controllers/aeroplane_controller.h"

#include <gtest/gtest.h>

#include "controller_fixture.h"
#include "platform/controllers/aeroplane_user_control_4axis.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"

namespace roam::platform {
namespace {

class ControllerAeroplane : public testing::ControllerWorld {
 protected:
  void SetUp() override {
    ControllerWorld::SetUp();
    plane = &BuildTestAeroplane(world, {0, 1.4f, 0});
    aeroplane = plane->GetComponent<AeroplaneController>();
    control = plane->GetComponent<AeroplaneUserControl4Axis>();
    body = plane->GetComponent<RigidBody>();
    // Settles the plane onto its wheels, which the take-off test requires at its start.
    Run(1.0f);
  }

  // True as soon as one wheel touches, so being airborne means that no wheel is down.
  bool WheelsOnGround() const {
    for (const auto& w : plane->GetComponentsInChildren<WheelCollider>()) {
      if (w->isGrounded()) return true;
    }
    return false;
  }

  Object* plane = nullptr;
  AeroplaneController* aeroplane = nullptr;
  AeroplaneUserControl4Axis* control = nullptr;
  RigidBody* body = nullptr;
};

TEST_F(ControllerAeroplane, UserControlHandsItsInputsAndConfiguredYawToMove) {
  control->ThrottleInput = 0.5f;
  control->RollInput = -0.25f;
  control->PitchInput = 0.75f;
  control->AirBrakes = true;
  control->yawInput = 0.3f;
  // One frame is enough to pass the values on, and they arrive exactly, unscaled.
  Run(0.02f);
  EXPECT_EQ(aeroplane->ThrottleInput, 0.5f);
  EXPECT_EQ(aeroplane->RollInput, -0.25f);
  EXPECT_EQ(aeroplane->PitchInput, 0.75f);
  EXPECT_EQ(aeroplane->YawInput, 0.3f);
  EXPECT_TRUE(aeroplane->AirBrakes);
}

TEST_F(ControllerAeroplane, ThrottleWorksTheEngineLever) {
  control->ThrottleInput = 1;
  Run(1.0f);
  // The input is a rate, not a position: one second at full input raises the lever by
  // throttleChangeSpeed. Two seconds at -1 would take it that far below zero, so the exact 0
  // further down shows that it stops at the bottom.
  EXPECT_NEAR(aeroplane->Throttle, aeroplane->throttleChangeSpeed, 0.02f);
  control->ThrottleInput = 0;  // holds
  Run(1.0f);
  EXPECT_NEAR(aeroplane->Throttle, aeroplane->throttleChangeSpeed, 0.02f);
  EXPECT_NEAR(aeroplane->EnginePower, aeroplane->Throttle * aeroplane->maxEnginePower, 1e-2f);
  control->ThrottleInput = -1;  // engine off
  Run(2.0f);
  EXPECT_EQ(aeroplane->Throttle, 0);
  EXPECT_EQ(aeroplane->EnginePower, 0);
}

TEST_F(ControllerAeroplane, TakesOffFromTheRunwayAtFullThrottleThenGlidesDownEngineOff) {
  ASSERT_TRUE(WheelsOnGround());
  control->ThrottleInput = 1;
  float airborne = 0;  // seconds with no wheel on the ground
  const float liftOff = RunUntil(30.0f, [&] {
    // A touch resets the count, so a bounce does not pass for a take-off. The runway checks below
    // are taken after one unbroken second aloft, not at the moment the wheels leave.
    airborne = WheelsOnGround() ? 0.0f : airborne + kDt;
    return airborne >= 1.0f;
  });
  ASSERT_GT(liftOff, 0) << "left the ground";
  EXPECT_LT(plane->transform.Position().z, 250.0f) << "within the runway";
  EXPECT_LT(std::abs(plane->transform.Position().x), 5.0f) << "straight down the runway";
  ASSERT_GT(RunUntil(30.0f, [&] { return aeroplane->Altitude > 30; }), 0) << "climbs away";
  EXPECT_LT(plane->transform.Position().z, 800.0f);
  EXPECT_LT(std::abs(aeroplane->RollAngle), 5.0f) << "wings level";
  Run(5.0f);

  control->ThrottleInput = -1;
  // The lever needs time to wind down. Altitude is read only once the engine gives nothing, so the
  // drop belongs to the glide alone.
  Run(4.0f);
  EXPECT_EQ(aeroplane->EnginePower, 0);
  const float start = aeroplane->Altitude;
  Run(20.0f);
  EXPECT_LT(aeroplane->Altitude, start - 10.0f) << "sinks without the engine";
  EXPECT_GT(aeroplane->ForwardSpeed, 12.0f) << "glides rather than falls";
  EXPECT_GT(body->Velocity().y, -25.0f);
}

TEST_F(ControllerAeroplane, ReverseDrivesItBackwards) {
  // Set on the controller itself. The throttle input stays positive, as the flag turns the thrust
  // around and not the lever.
  aeroplane->Reverse = true;
  control->ThrottleInput = 1;
  Run(6.0f);
  EXPECT_LT(Dot(body->Velocity(), plane->transform.Forward()), -2.0f);
  EXPECT_LT(plane->transform.Position().z, -5.0f);
}

TEST_F(ControllerAeroplane, AirBrakesHoldItOnItsWheels) {
  control->AirBrakes = true;
  // Opens the lever directly, so the brakes have thrust to hold against.
  aeroplane->Throttle = 0.3f;
  Run(3.0f);
  EXPECT_LT(body->Velocity().Magnitude(), 0.5f);
}

// A floating hull with no wheels (the seaplane on the water): the same Move drives it.
TEST(ControllerAeroplaneHull, MoveDrivesAndTurnsAFloatingHull) {
  World world;
  Object& hull = world.CreateObject("Hull");
  RigidBody& body = hull.AddComponent<RigidBody>();
  body.mass = 800;
  body.useGravity = false;  // held up by the water
  body.drag = 0.5f;
  body.angularDrag = 2;
  hull.AddComponent<BoxCollider>().size = {2, 1, 6};
  AeroplaneController& plane = hull.AddComponent<AeroplaneController>();
  plane.Throttle = 0;
  world.Frame(0.02f);

  // Open the engine straight ahead, then turn right with roll and yaw as the float does.
  for (int i = 0; i < 150; ++i) {
    // The fourth argument works the throttle lever; roll and yaw are the first and third.
    plane.Move(0, 0, 0, 1, false);
    world.Frame(0.02f);
  }
  EXPECT_GT(Dot(body.Velocity(), hull.transform.Forward()), 3.0f);
  EXPECT_GT(hull.transform.Position().z, 5.0f);
  for (int i = 0; i < 150; ++i) {
    // Zero throttle holds the lever where it is, so the hull turns under power.
    plane.Move(1, 0, 1, 0, false);
    world.Frame(0.02f);
  }
  // DeltaAngle puts the heading between -180 and 180, so a left turn fails here: 350 degrees
  // becomes -10 and does not pass as more than 10.
  const float heading = DeltaAngle(0, hull.transform.EulerAngles().y);
  EXPECT_GT(heading, 10.0f);
  // Engine off (throttle −1) winds it down.
  for (int i = 0; i < 200; ++i) {
    plane.Move(0, 0, 0, -1, false);
    world.Frame(0.02f);
  }
  EXPECT_EQ(plane.EnginePower, 0);
}

}  // namespace
}  // namespace roam::platform
