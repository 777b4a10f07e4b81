#include <gtest/gtest.h>

#include "bike_fixture.h"
#include "platform/input/input.h"
#include "platform/ui/gui_labels.h"
#include "vehicles/vehicle_manager_old.h"

namespace roam {
namespace {

using namespace roam::platform;
using BikeTest = testing::BikeWorld;

// Ridden by the player, but lifted off the ground with gravity off, so the speed a test
// gives it holds through the step.
class FlyingBikeTest : public testing::BikeWorld {
 protected:
  void SetUp() override {
    Start();
    Run(0.5f);
    ManagerOf("Bike").TheP = player;
    body->useGravity = false;
    Find("Bike").transform.SetPosition({0, 20, 10});
    Frames(1);
  }
  // Two frames at this speed, straight ahead: the controls take the input in the first
  // frame, the bike acts on them in the second one's physics step.
  void RideAt(float kmh) {
    for (int i = 0; i < 2; ++i) {
      body->SetVelocity(Find("Bike").transform.Forward() * (kmh / 3.6f));
      Frames(1);
    }
  }
};

TEST_F(FlyingBikeTest, TheSteerLimitShrinksWithSpeed) {
  world().input().SetAxisOverride("Horizontal", 1);
  // The demo bike's own limit: about what a 0.6 g turn needs.
  const struct { float kmh, degrees; } demo[] = {{0, 20}, {30, 6.9f}, {55, 2.1f}, {130, 0.6f}};
  for (const auto& c : demo) {
    RideAt(c.kmh);
    EXPECT_NEAR(Front().steerAngle, c.degrees, 0.05f) << c.kmh << " km/h";
  }
  // The controller's own default (read off one that never runs).
  Object& spare = world().CreateObject("SpareBike");
  spare.SetActive(false);
  bike->wheelbarRestrictCurve = spare.AddComponent<BikeController>().wheelbarRestrictCurve;
  const struct { float kmh, degrees; } cases[] = {{0, 20}, {50, 10.5f}, {100, 1}, {130, 1}};
  for (const auto& c : cases) {
    RideAt(c.kmh);
    EXPECT_NEAR(Front().steerAngle, c.degrees, 0.05f) << c.kmh << " km/h";
  }
  world().input().SetAxisOverride("Horizontal", -0.5f);
  RideAt(0);
  EXPECT_NEAR(Front().steerAngle, -10, 0.05f);
  ManagerOf("Bike").TheP.Reset();
  Frames(1);
  RideAt(0);
  EXPECT_EQ(Front().steerAngle, 0) << "nobody steers a bike nobody rides";
}

TEST_F(FlyingBikeTest, FullTouchThrottleDrivesButOnlyAFullOneLiftsTheFront) {
  world().input().SetAxisOverride("Vertical", 1);  // the keys' full throttle, as the touch one
  RideAt(0);
  EXPECT_NEAR(hub->Vertical, 0.899f, 0.001f);
  EXPECT_NEAR(Rear().motorTorque, bike->EngineTorque * 0.899f, 0.5f);
  EXPECT_EQ(body->CenterOfMass(), Vec3(0, bike->normalCoM, 0));

  world().input().PressKey("2");  // the wheelie key: full throttle
  RideAt(0);
  EXPECT_EQ(hub->Vertical, 1);
  EXPECT_FLOAT_EQ(Rear().motorTorque, bike->EngineTorque * 1.2f);
  // Wheelbase 1.4 m: the weight 1 m back and 0.5 m down, at rest.
  const Vec3 wheelie = body->CenterOfMass();
  EXPECT_NEAR(wheelie.y, -0.5f, 1e-4f);
  EXPECT_NEAR(wheelie.z, -1, 1e-4f);

  world().input().PressKey("Z");  // ESP holds the marker where it is
  RideAt(0);
  world().input().ReleaseKey("Z");
  ASSERT_TRUE(hub->ESPMode);
  RideAt(0);
  EXPECT_FLOAT_EQ(Rear().motorTorque, bike->EngineTorque * 1.2f);
  EXPECT_EQ(body->CenterOfMass(), Vec3(0, bike->normalCoM, 0));
}

TEST_F(FlyingBikeTest, ReverseIsPutInOnlyAtAStandstill) {
  // The key is read in the physics step, so it reaches the bike in the frame it goes down.
  const auto step = [this](float kmh) {
    body->SetVelocity(Find("Bike").transform.Forward() * (kmh / 3.6f));
    Frames(1);
  };
  step(20);
  world().input().PressKey("C");
  step(20);
  EXPECT_TRUE(hub->reverse) << "a moving bike leaves the request alone";
  EXPECT_FALSE(bike->isReverseOn);
  world().input().ReleaseKey("C");
  step(20);
  EXPECT_FALSE(hub->reverse) << "the key reached one step";

  RideAt(0);
  world().input().PressKey("C");
  step(0);
  EXPECT_TRUE(bike->isReverseOn);
  EXPECT_FALSE(hub->reverse) << "the bike took the request";
  RideAt(0);
  EXPECT_TRUE(bike->isReverseOn) << "one press, one flip";

  // In reverse the throttle pushes backwards, less the faster it goes.
  world().input().SetAxisOverride("Vertical", 1);
  RideAt(0);
  EXPECT_LT(Rear().motorTorque, 0);
}

TEST_F(FlyingBikeTest, NoThrottleWithoutARiderWhoseEngineRuns) {
  world().input().SetAxisOverride("Vertical", 1);
  ManagerOf("Bike").Health = 0;
  RideAt(0);
  EXPECT_FALSE(bike->PlayerOn);
  EXPECT_EQ(Rear().motorTorque, 0);
  ManagerOf("Bike").HealMe();
  RideAt(0);
  EXPECT_GT(Rear().motorTorque, 0);
}

TEST_F(BikeTest, TheFrontBrakeCreepsTheWeightForwardUnlessESP) {
  Start();
  Run(0.5f);
  ManagerOf("Bike").TheP = player;
  world().input().SetAxisOverride("Vertical", -1);
  Frames(1);  // the controls take the brake
  const float limit = body->mass / 1100 + 0.2f;
  float last = 0;
  for (int step = 1; step <= 12; ++step) {
    body->SetVelocity({0, 0, 10});
    Frames(1);
    const float z = bike->CoM->transform.LocalPosition().z;
    EXPECT_NEAR(z, std::min(last + 0.05f, limit), 1e-4f) << "step " << step;
    last = z;
  }
  EXPECT_FLOAT_EQ(Front().brakeTorque, bike->frontBrakePower);
  EXPECT_NEAR(body->CenterOfMass().z, limit, 1e-4f);

  world().input().PressKey("Z");
  for (int step = 0; step < 2; ++step) {
    body->SetVelocity({0, 0, 10});
    Frames(1);
  }
  world().input().ReleaseKey("Z");
  const Vec3 held = body->CenterOfMass();
  for (int step = 0; step < 5; ++step) {
    body->SetVelocity({0, 0, 10});
    Frames(1);
  }
  EXPECT_EQ(body->CenterOfMass(), held) << "ESP keeps the weight still";
  EXPECT_FLOAT_EQ(Front().brakeTorque, bike->frontBrakePower) << "and still brakes";
}

TEST_F(BikeTest, TippedIntoTheRollWindowItCrashesAndDrivesNoMore) {
  Start();
  Run(0.5f);
  ManagerOf("Bike").TheP = player;
  player->transform().SetPosition({0, 1, -30});  // too far to restart it by walking up
  world().input().SetAxisOverride("Vertical", 1);
  Run(0.2f);
  ASSERT_TRUE(bike->PlayerOn);
  ASSERT_FALSE(bike->crashed);
  ASSERT_GT(Rear().motorTorque, 0);
  Object& root = Find("Bike");
  root.transform.SetRotation(Quat::Euler(0, 0, 80));
  Frames(1);
  EXPECT_TRUE(bike->crashed);
  EXPECT_EQ(Rear().motorTorque, 0);
  EXPECT_EQ(Front().steerAngle, 0);
  // Crashed stays crashed, upright or not, until a restart.
  root.transform.SetRotation(Quat::Identity());
  world().input().PressKey("2");
  Run(0.3f);
  EXPECT_TRUE(bike->crashed);
  EXPECT_EQ(Rear().motorTorque, 0);
  world().input().ReleaseKey("2");

  world().input().PressKey("R");
  Frames(2);
  world().input().ReleaseKey("R");
  Frames(1);
  EXPECT_FALSE(bike->crashed);
  EXPECT_EQ(body->CenterOfMass(), Vec3(0, bike->normalCoM, 0));
}

TEST_F(BikeTest, TheIKeyCrashesTheBikeInTheStepItGoesDown) {
  Start();
  Run(0.5f);
  world().input().PressKey("I");
  Frames(1);
  EXPECT_TRUE(bike->crashed);
  EXPECT_EQ(body->CenterOfMass(), Vec3(0, bike->CoMWhenCrahsed, 0));
}

TEST_F(BikeTest, TheRiderOverlayShowsSpeedGearESPAndReverseWhileRidden) {
  Start();
  Run(0.5f);
  auto& labels = world().GetService<GuiLabels>();
  EXPECT_TRUE(labels.Collect().empty()) << "nothing while nobody rides";
  ManagerOf("Bike").TheP = player;
  world().input().PressKey("Z");
  Frames(2);
  world().input().ReleaseKey("Z");
  labels.Collect();
  const GuiLabel* esp = labels.Find("ESP");
  ASSERT_NE(esp, nullptr);
  EXPECT_EQ(esp->color, Color::Green());
  EXPECT_EQ(esp->fontSize, 22);
  EXPECT_FLOAT_EQ(esp->rect.x, 0.885f * 1280);
  const GuiLabel* rear = labels.Find("REAR");
  ASSERT_NE(rear, nullptr);
  EXPECT_EQ(rear->color, Color::Gray());
  ASSERT_EQ(labels.Labels().size(), 4u);
  EXPECT_EQ(labels.Labels()[0].text, "0");  // km/h
  EXPECT_EQ(labels.Labels()[1].text, "1");  // gear
  ManagerOf("Bike").TheP.Reset();
  Frames(1);
  EXPECT_TRUE(labels.Collect().empty()) << "gone once the rider leaves";
}

TEST_F(BikeTest, RiddenStraightItStaysUprightAndShiftsUp) {
  Start();
  Run(0.5f);
  StandBeside("Bike");
  Run(0.3f);
  Tap("Y");
  Run(1);
  ASSERT_TRUE(bike->PlayerOn);
  world().input().SetAxisOverride("Vertical", 1);
  Run(6);
  const Vec3 e = Find("Bike").transform.EulerAngles();
  EXPECT_FALSE(bike->crashed);
  EXPECT_TRUE(e.z < 5 || e.z > 355) << e.z;
  EXPECT_GT(bike->bikeSpeed, 40);
  EXPECT_GT(bike->CurrentGear, 0);
  EXPECT_GT(Find("Bike").transform.Position().z, 50);
}

}  // namespace
}  // namespace roam
