#include "platform/controllers/car_physics_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "controller_fixture.h"
#include "platform/controllers/car_user_control.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"

namespace roam::platform {
namespace {

class ControllerCar : public testing::ControllerWorld {
 protected:
  void SetUp() override {
    ControllerWorld::SetUp();
    car = &BuildTestCar(world, {0, 0.6f, 0});
    controller = car->GetComponent<CarPhysicsController>();
    body = car->GetComponent<RigidBody>();
    Run(1.0f);  // settle on the suspension
  }

  float Z() const { return car->transform.Position().z; }

  Object* car = nullptr;
  CarPhysicsController* controller = nullptr;
  RigidBody* body = nullptr;
};

TEST_F(ControllerCar, RestsOnFourGroundedWheels) {
  const auto wheels = controller->Wheels();
  for (WheelCollider* wheel : wheels) ASSERT_NE(wheel, nullptr);
  EXPECT_EQ(controller->GroundedWheelCount(), 4);
  EXPECT_NEAR(body->Velocity().Magnitude(), 0, 0.1f);
  EXPECT_EQ(controller->Revs, 0);
  EXPECT_EQ(controller->CurrentGear, 1);
}

TEST_F(ControllerCar, AcceleratesForwardThroughTheGears) {
  Hold("Vertical", 1);
  Run(8.0f);
  EXPECT_GT(controller->ForwardSpeed, 18.0f);
  EXPECT_GE(controller->CurrentGear, 3);
  EXPECT_GT(Z(), 40.0f);
  EXPECT_LT(std::abs(car->transform.Position().x), 3.0f) << "drove straight";
  EXPECT_GT(controller->Revs, 0.0f);
  EXPECT_LE(controller->Revs, 1.0f);
  EXPECT_NEAR(controller->SpeedKmh(), controller->CurrentSpeed() * 3.6f, 1e-3f);
}

TEST_F(ControllerCar, NeverExceedsItsTopSpeed) {
  controller->topSpeed = 20;
  Hold("Vertical", 1);
  Run(20.0f);
  EXPECT_GT(controller->ForwardSpeed, 17.0f);
  EXPECT_LT(controller->ForwardSpeed, 21.0f);
}

TEST_F(ControllerCar, NegativeThrottleBrakesToAStopThenReverses) {
  Hold("Vertical", 1);
  RunUntil(15.0f, [&] { return controller->ForwardSpeed > 20; });
  ASSERT_GT(controller->ForwardSpeed, 20.0f);

  Hold("Vertical", -1);
  const float braking = Z();
  Run(0.2f);
  EXPECT_EQ(controller->BrakeInput, 1);
  EXPECT_EQ(controller->EngineLoad, 0);
  const float stopTime = RunUntil(6.0f, [&] { return controller->ForwardSpeed < 0.5f; });
  ASSERT_GT(stopTime, 0) << "stopped";
  EXPECT_LT(Z() - braking, 45.0f) << "stopping distance from 20 m/s";

  Run(4.0f);  // still holding: now it backs up, no faster than its reverse limit
  EXPECT_EQ(controller->CurrentGear, -1);
  EXPECT_LT(controller->ForwardSpeed, -2.0f);
  EXPECT_GT(controller->ForwardSpeed, -controller->maxReverseSpeed - 1.0f);

  Hold("Vertical", 1);  // forward again while rolling back: that brakes first
  Run(0.2f);
  EXPECT_GT(controller->BrakeInput, 0);
  EXPECT_EQ(controller->EngineLoad, 0);
}

TEST_F(ControllerCar, TurnsTheWayItIsSteered) {
  for (const float steer : {1.0f, -1.0f}) {
    SCOPED_TRACE(steer);
    body->SetVelocity({});
    body->SetAngularVelocity({});
    car->transform.SetPositionAndRotation({0, 0.5f, 0}, Quat::Identity());
    Run(0.5f);
    Hold("Vertical", 0.5f);
    Hold("Horizontal", steer);
    float turned = 0;  // degrees, summed frame by frame so that full circles count
    float heading = Heading(*car);
    RunUntil(4.0f, [&] {
      turned += DeltaAngle(heading, Heading(*car));
      heading = Heading(*car);
      return false;
    });
    EXPECT_GT(turned * steer, 90.0f);
    EXPECT_GT(controller->CurrentSteerAngle * steer, 0);
    EXPECT_EQ(controller->GroundedWheelCount(), 4) << "did not roll over";
    Hold("Vertical", -1);
    Hold("Horizontal", 0);
    Run(4.0f);
  }
}

// Full right lock at speed, as from the keyboard (the steer input rising over a third of a
// second), turns the car; once the steer is let go it stops turning within a second instead
// of spinning on, with the throttle held or not, and it drove dead straight before.
TEST_F(ControllerCar, FullLockAtSpeedTurnsAndTheCarStraightensWhenLetGo) {
  struct Case {
    float speed;
    bool throttle;
  };
  for (const Case c : {Case{15, true}, Case{15, false}, Case{25, true}, Case{25, false}}) {
    SCOPED_TRACE(::testing::Message() << c.speed << " m/s, throttle " << c.throttle);
    body->SetVelocity({});
    body->SetAngularVelocity({});
    car->transform.SetPositionAndRotation({0, 0.5f, -400}, Quat::Identity());
    Hold("Horizontal", 0);
    Hold("Vertical", 0);
    Run(0.5f);
    Hold("Vertical", 1);
    ASSERT_GT(RunUntil(15.0f, [&] { return controller->ForwardSpeed >= c.speed; }), 0);
    EXPECT_NEAR(Heading(*car), 0, 0.5f) << "drove straight";
    EXPECT_NEAR(car->transform.Position().x, 0, 0.1f);
    Hold("Vertical", c.throttle ? 1.0f : 0.0f);

    float turned = 0;  // degrees, summed frame by frame so that full circles count
    float heading = Heading(*car);
    auto track = [&] {
      turned += DeltaAngle(heading, Heading(*car));
      heading = Heading(*car);
    };
    for (int i = 1; i <= 50; ++i) {
      Hold("Horizontal", std::min(1.0f, static_cast<float>(i) * kDt / 0.33f));
      Run(kDt);
      track();
    }
    EXPECT_GT(turned, 15.0f) << "turned right";
    EXPECT_LT(turned, 60.0f) << "turned, not spun";

    Hold("Horizontal", 0);
    const float released = turned;
    RunUntil(1.0f, [&] {
      track();
      return false;
    });
    EXPECT_LT(std::abs(body->AngularVelocity().y) * kRad2Deg, 5.0f) << "stopped turning";
    EXPECT_LT(turned - released, 30.0f);
    RunUntil(2.0f, [&] {
      track();
      return false;
    });
    EXPECT_LT(std::abs(body->AngularVelocity().y) * kRad2Deg, 2.0f);
    EXPECT_LT(turned - released, 35.0f) << "no spin after the steer was let go";
    EXPECT_EQ(controller->GroundedWheelCount(), 4);
  }
}

// A car thrown into a slide (tail out, moving well off its heading and yawing hard) with the
// steer let go stops rotating within a second or two: its tyres hold it against the yaw
// even while they slide, the driven ones too.
TEST_F(ControllerCar, SlidingCarStopsRotatingWithTheSteerLetGo) {
  struct Case {
    float speed, slipDegrees, yawRate, throttle;
  };
  const Case cases[] = {
      {15, 20, 60, 0}, {15, 20, 60, 1}, {15, -20, -60, 0}, {25, 15, 50, 0}, {25, 15, 50, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.speed << " m/s, " << c.slipDegrees << "°, " << c.yawRate
                                      << "°/s, throttle " << c.throttle);
    Hold("Horizontal", 0);
    Hold("Vertical", 0);
    body->SetVelocity({});
    body->SetAngularVelocity({});
    car->transform.SetPositionAndRotation({0, 0.5f, -400}, Quat::Identity());
    Run(1.0f);
    const float slip = c.slipDegrees * kDeg2Rad;
    body->SetVelocity(Vec3(-std::sin(slip), 0, std::cos(slip)) * c.speed);
    body->SetAngularVelocity(Vec3(0, c.yawRate * kDeg2Rad, 0));
    Hold("Vertical", c.throttle);
    float turned = 0;
    float heading = Heading(*car);
    const float settled = RunUntil(2.0f, [&] {
      turned += DeltaAngle(heading, Heading(*car));
      heading = Heading(*car);
      return std::abs(body->AngularVelocity().y) * kRad2Deg < 3.0f;
    });
    EXPECT_GT(settled, 0) << "still rotating after 2 s";
    EXPECT_LT(std::abs(turned), 90.0f) << "did not spin round";
    Run(1.0f);
    EXPECT_LT(std::abs(body->AngularVelocity().y) * kRad2Deg, 3.0f) << "and stays straight";
  }
}

// Full brake straight out of a fast turn: no wheel locks, so the car stops turning as the
// steer is let go and slides neither sideways nor round; it stops pointing the way it went.
TEST_F(ControllerCar, HardBrakingOutOfATurnKeepsTheCarPointingWhereItGoes) {
  car->transform.SetPositionAndRotation({0, 0.5f, -400}, Quat::Identity());
  Hold("Vertical", 1);
  ASSERT_GT(RunUntil(15.0f, [&] { return controller->ForwardSpeed >= 28; }), 0);
  for (int i = 1; i <= 100; ++i) {
    Hold("Horizontal", std::min(1.0f, static_cast<float>(i) * kDt / 0.33f));
    Run(kDt);
  }
  Hold("Horizontal", 0);
  Hold("Vertical", -1);
  const float released = Heading(*car);
  float worstSlide = 0;  // degrees between the heading and the way the car moves
  const float stopped = RunUntil(6.0f, [&] {
    const Vec3 v = body->Velocity();
    if (v.Magnitude() > 3) {
      const float course = std::atan2(v.x, v.z) * kRad2Deg;
      worstSlide = std::max(worstSlide, std::abs(DeltaAngle(course, Heading(*car))));
    }
    return controller->ForwardSpeed < 0.5f;
  });
  ASSERT_GT(stopped, 0) << "stopped";
  EXPECT_LT(stopped, 4.0f) << "from 28 m/s";
  EXPECT_LT(std::abs(DeltaAngle(released, Heading(*car))), 15.0f) << "turned on while braking";
  EXPECT_LT(worstSlide, 8.0f) << "slid sideways";
}

TEST_F(ControllerCar, HandbrakeHoldsTheDrivenWheels) {
  world.input().PressButton("Jump");
  Hold("Vertical", 1);
  Run(2.0f);
  EXPECT_TRUE(controller->HandbrakeInput);
  EXPECT_LT(body->Velocity().Magnitude(), 0.5f);
  world.input().ReleaseButton("Jump");
  Run(2.0f);
  EXPECT_GT(controller->ForwardSpeed, 3.0f);
}

TEST_F(ControllerCar, IgnoresInputOffItsDrivenLayer) {
  car->GetComponent<CarUserControl>()->drivenLayer = 11;
  car->SetLayer(10);
  Hold("Vertical", 1);
  Run(2.0f);
  EXPECT_LT(body->Velocity().Magnitude(), 0.3f);
  EXPECT_TRUE(controller->HandbrakeInput) << "parked";

  car->SetLayerRecursive(11);
  Run(2.0f);
  EXPECT_GT(controller->ForwardSpeed, 3.0f);
}

TEST_F(ControllerCar, ReportsNoGroundedWheelsInTheAir) {
  car->transform.SetPosition({0, 30, 0});
  body->SetVelocity({});
  Run(0.2f);
  EXPECT_EQ(controller->GroundedWheelCount(), 0);
}

}  // namespace
}  // namespace roam::platform
