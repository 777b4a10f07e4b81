/*
 * Drives an arcade car and checks who steers it and how it moves. Throttle and steer are plain
 * fields that the controller reads during a frame and turns into wheel torque and steer angles.
 * While an active agent object is assigned, the turning wheels follow its yaw and SteerInput is
 * ignored, but the throttle still comes from the inputs. IsReverse freezes the agent's angle until
 * it is cleared. Tests therefore set fields, run at least one frame, then read the results.
 */
#include "platform/controllers/arcade_vehicle_controller.h"

#include <gtest/gtest.h>

#include "controller_fixture.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"

namespace roam::platform {
namespace {

class ControllerArcade : public testing::ControllerWorld {
 protected:
  void SetUp() override {
    ControllerWorld::SetUp();
    car = &BuildTestArcadeCar(world, {0, 0.6f, 0});
    arcade = car->GetComponent<ArcadeVehicleController>();
    body = car->GetComponent<RigidBody>();
    agent = &world.CreateObject("Agent");
    // Lets the car settle on its wheels before a test reads speeds or headings.
    Run(1.0f);
  }

  // Every turning wheel's steer angle equals `angle`.
  void ExpectTurningWheelsAt(float angle) {
    for (const auto& w : arcade->wheels) {
      EXPECT_NEAR(w.collider->steerAngle, w.steer ? angle : 0.0f, 1e-3f);
    }
  }
  // Turns the agent to `relative` degrees from the car's own heading.
  void TurnAgent(float relative) {
    // Uses the heading at this moment: if the car turns later, the agent's relative angle changes.
    agent->transform.SetRotation(Quat::Euler(0, Heading(*car) + relative, 0));
  }
  void Drive(float throttle, float steer = 0) {
    arcade->PlayerControl = true;
    // A test that wants the handbrake on has to set it after calling Drive.
    arcade->Handbrake = false;
    arcade->ThrottleInput = throttle;
    arcade->SteerInput = steer;
  }

  Object* car = nullptr;
  ArcadeVehicleController* arcade = nullptr;
  RigidBody* body = nullptr;
  Object* agent = nullptr;
};

TEST_F(ControllerArcade, DrivesBrakesAndTurnsFromItsInputs) {
  Drive(1);
  Run(4.0f);
  EXPECT_GT(arcade->ForwardSpeed, 12.0f);
  EXPECT_LT(std::abs(car->transform.Position().x), 2.0f);

  Drive(1, 1);
  Run(2.0f);
  EXPECT_GT(Heading(*car), 20.0f);
  EXPECT_GT(arcade->SteerAngle, 0);
  EXPECT_EQ(arcade->GroundedWheels, 4) << "grips, does not roll";

  // Negative throttle first brakes the rolling car and then drives it backwards. Reverse speed is
  // limited by maxReverseSpeed, with a margin of 1 for overshoot.
  Drive(-1);
  EXPECT_GT(RunUntil(5.0f, [&] { return arcade->ForwardSpeed < 0.5f; }), 0);
  Run(3.0f);
  EXPECT_LT(arcade->ForwardSpeed, -2.0f) << "reverses once slow";
  EXPECT_GT(arcade->ForwardSpeed, -arcade->maxReverseSpeed - 1.0f);
}

TEST_F(ControllerArcade, HandbrakeHoldsItAgainstFullThrottle) {
  Drive(1);
  arcade->Handbrake = true;
  Run(3.0f);
  EXPECT_LT(body->Velocity().Magnitude(), 0.3f);
  for (const auto& w : arcade->wheels) {
    // The handbrake wins over the throttle: motor torque is cut to 0 even at full input, so the
    // engine does not fight the brakes.
    EXPECT_EQ(w.collider->motorTorque, 0);
    EXPECT_EQ(w.collider->brakeTorque, arcade->handbrakeTorque);
  }
}

TEST_F(ControllerArcade, WithoutPlayerControlItOnlyCoasts) {
  arcade->PlayerControl = false;
  arcade->ThrottleInput = 1;
  arcade->SteerInput = 1;
  Run(2.0f);
  EXPECT_LT(body->Velocity().Magnitude(), 0.3f);
  ExpectTurningWheelsAt(0);
}

TEST_F(ControllerArcade, AiSteersTurningWheelsTowardTheAgentsYaw) {
  arcade->AgentObject = agent;
  arcade->SteerInput = -1;  // ignored while the agent steers
  struct Case {
    float agentYaw;
    float steer;
  };
  const float max = arcade->maxSteerAngle;
  // The yaw difference is taken the short way round, then limited to maxSteerAngle: 350 becomes
  // -10, and 185 becomes -175, which gives full left and not full right.
  for (const Case c : {Case{20, 20}, Case{-12.5f, -12.5f}, Case{350, -10}, Case{90, max},
                       Case{-120, -max}, Case{185, -max}}) {
    SCOPED_TRACE(c.agentYaw);
    // Measured from the car's own heading, which the settling may have nudged a little.
    const float yaw = Heading(*car);
    agent->transform.SetRotation(Quat::Euler(0, yaw + c.agentYaw, 0));
    // A single frame reaches the target angle, so the agent's steering is not eased in.
    Run(0.02f);
    EXPECT_TRUE(arcade->AiSteering);
    EXPECT_NEAR(arcade->SteerAngle, c.steer, 0.05f);
    ExpectTurningWheelsAt(arcade->SteerAngle);
  }
}

TEST_F(ControllerArcade, AiHoldsItsAngleWhileReversingThenFollowsAgain) {
  arcade->AgentObject = agent;
  TurnAgent(15);
  Run(0.02f);
  // The angle is caught on the first frame that sees the flag, 15 here, and the later turn to -25
  // must not get through.
  arcade->IsReverse = true;
  Run(0.02f);
  EXPECT_NEAR(arcade->SteerAngle, 15, 0.05f);
  TurnAgent(-25);
  Run(0.5f);
  EXPECT_NEAR(arcade->SteerAngle, 15, 0.05f) << "held from the first frame of the obstacle";
  ExpectTurningWheelsAt(arcade->SteerAngle);

  arcade->IsReverse = false;
  // One frame without the flag releases the hold. The tolerance is wider because the car's heading
  // may have drifted in the half second since TurnAgent.
  Run(0.02f);
  EXPECT_NEAR(arcade->SteerAngle, -25, 0.5f) << "live again";
  arcade->IsReverse = true;  // a new obstacle holds the new angle
  // Turned before the next frame runs, so the hold catches the new 30 and not the earlier -25.
  TurnAgent(30);
  Run(0.02f);
  EXPECT_NEAR(arcade->SteerAngle, 30, 0.5f);
  TurnAgent(0);
  Run(0.02f);
  EXPECT_NEAR(arcade->SteerAngle, 30, 0.5f);
}

TEST_F(ControllerArcade, PlayerSteersWhileTheAgentIsOff) {
  arcade->AgentObject = agent;
  NavMeshAgent& nav = agent->AddComponent<NavMeshAgent>();
  agent->transform.SetRotation(Quat::Euler(0, 30, 0));
  // The agent steers only if its object is active and its NavMeshAgent, when it has one, is
  // enabled. Each condition is broken in turn while the other holds.
  nav.SetEnabled(false);
  Drive(0, 0.5f);
  Run(0.1f);
  EXPECT_FALSE(arcade->AiSteering);
  EXPECT_NEAR(arcade->SteerAngle, 0.5f * arcade->maxSteerAngle, 0.5f);
  agent->SetActive(false);
  nav.SetEnabled(true);
  Run(0.02f);
  EXPECT_FALSE(arcade->AiSteering) << "an inactive agent steers nothing";
  agent->SetActive(true);
  Run(0.02f);
  EXPECT_TRUE(arcade->AiSteering);
}

TEST_F(ControllerArcade, AiDrivesTowardWhereTheAgentFaces) {
  arcade->AgentObject = agent;
  // A fixed world yaw, so the steering error shrinks as the car comes round and the wheels
  // straighten near 90. The player supplies only the throttle.
  agent->transform.SetRotation(Quat::Euler(0, 90, 0));
  Drive(1);
  Run(6.0f);
  EXPECT_NEAR(Heading(*car), 90, 15.0f);
  EXPECT_GT(car->transform.Position().x, 20.0f);
}

TEST_F(ControllerArcade, RightsItselfAfterLandingOnItsSide) {
  body->SetVelocity({});
  // A roll of 80 degrees leaves the car almost on its side. With no inputs given, it has to come
  // back to within 15 degrees of upright.
  car->transform.SetPositionAndRotation({0, 2, 0}, Quat::Euler(0, 0, 80));
  Run(5.0f);
  EXPECT_LT(Angle(car->transform.Up(), Vec3::Up()), 15.0f);
}

}  // namespace
}  // namespace roam::platform
