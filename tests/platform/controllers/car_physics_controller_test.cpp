#include "platform/controllers/car_physics_controller.h"

#include <gtest/gtest.h>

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
