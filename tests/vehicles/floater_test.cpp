#include "vehicles/floater.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/controllers/aeroplane_controller.h"
#include "platform/controllers/aeroplane_user_control_4axis.h"
#include "platform/math/mathf.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/world.h"
#include "vehicle_fixture.h"
#include "vehicles/vehicle_prefabs.h"

namespace roam {
namespace {

using namespace roam::platform;

constexpr float kStep = 0.02f;
constexpr float kG = 9.81f;

// A free body (no colliders) on a Floater over water at height 0, run one physics step
// per frame.
class FloaterTest : public ::testing::Test {
 protected:
  FloaterTest()
      : game([this](World& w) {
          Object& o = w.CreateObject("Float");
          body = &o.AddComponent<RigidBody>();
          body->mass = 500;
          floater = &o.AddComponent<Floater>();
          floater->waterLevel = 0;
          floater->floatHeight = 2;
          floater->bounceDamp = 0.1f;
          floater->buoyancyCentreOffset = Vec3(0, -1, 0);
        }) {}

  // Vertical velocity gained over one step from rest with the body's origin at `height`.
  float VerticalGainAt(float height) {
    body->transform().SetPosition({0, height, 0});
    body->SetVelocity({});
    game.Frames(1, kStep);
    return body->Velocity().y;
  }

  // Set while the world is built, so declared before it.
  RigidBody* body = nullptr;
  Floater* floater = nullptr;
  testing::GameWorld game;
};

TEST_F(FloaterTest, LiftGrowsFromNothingAboveToTwiceTheWeightOneFloatHeightDown) {
  game.Frames(1, kStep);
  struct Case {
    float pointHeight;  // of the buoyancy point above the water
    float weights;      // lift in body weights
  };
  for (const Case c : {Case{0, 1}, Case{-2, 2}, Case{1, 0.5f}, Case{2, 0}, Case{3, 0}}) {
    const float gain = VerticalGainAt(c.pointHeight + 1);  // the point is 1 m below the origin
    EXPECT_NEAR(gain, (c.weights - 1) * kG * kStep, 0.01f) << "point at " << c.pointHeight;
  }
}

TEST_F(FloaterTest, RisingThroughTheWaterIsDamped) {
  game.Frames(1, kStep);
  body->transform().SetPosition({0, 1, 0});  // point at the water line: lift = weight
  body->SetVelocity({0, 2, 0});
  game.Frames(1, kStep);
  // k - v.y × bounceDamp = 1 - 0.2: the lift falls short of the weight by a fifth.
  EXPECT_NEAR(body->Velocity().y - 2, -0.2f * kG * kStep, 0.01f);
}

TEST_F(FloaterTest, InWaterFollowsTheOriginAgainstTheWaterLevel) {
  game.Frames(1, kStep);
  VerticalGainAt(0.0f);
  EXPECT_TRUE(floater->InWater) << "at the level counts as in";
  VerticalGainAt(0.05f);
  EXPECT_FALSE(floater->InWater);
  VerticalGainAt(-3.0f);
  EXPECT_TRUE(floater->InWater);
}

TEST_F(FloaterTest, SeaplaneSwapsToItsAirCollidersOnlyHighAboveTheWater) {
  World& w = game.world;
  Object& air = w.CreateObject("Air", &body->object());
  Object& water = w.CreateObject("Water", &body->object());
  floater->IsPlane = true;
  floater->AirColliders = &air;
  floater->WaterColliders = &water;
  body->useGravity = false;
  floater->floatHeight = 0.01f;  // no lift in the way
  game.Frames(1, kStep);

  VerticalGainAt(2);
  EXPECT_FALSE(air.ActiveSelf());
  EXPECT_TRUE(water.ActiveSelf()) << "2 m up still sits on the water set";
  VerticalGainAt(4);
  EXPECT_TRUE(air.ActiveSelf()) << "4 m up, out of the water the step before";
  EXPECT_FALSE(water.ActiveSelf());

  // Dropped from the water straight to 4 m: one step still on the water set.
  VerticalGainAt(-1);
  VerticalGainAt(4);
  EXPECT_FALSE(air.ActiveSelf());
  EXPECT_TRUE(water.ActiveSelf());
  VerticalGainAt(4);
  EXPECT_TRUE(air.ActiveSelf());
}

// ---- Boats and seaplanes at sea: no ground under them ----

class AtSea : public testing::VehicleWorld {
 protected:
  void SetUp() override {
    Build([](World& w) {
      w.CreateObject("Pilot").AddComponent<testing::LeverHand>();
      BuildBoat(w, "Boat", {0, 0, 100});
      BuildSeaplane(w, "Seaplane", {40, 1, 100});
      Object& swimmer = w.CreateObject("Swimmer");
      swimmer.transform.SetPosition({-40, 0, 100});
      swimmer.AddComponent<RigidBody>().mass = 80;
      swimmer.AddComponent<AeroplaneController>();
      swimmer.AddComponent<VehicleManagerOld>();
      swimmer.AddComponent<Floater>().IsCharacter = true;
    });
    // The fixture's ground becomes an island far behind, where the player waits.
    Find("Ground").transform.SetPosition({0, -1, -400});
    player->transform().SetPosition({0, 1, -300});
    Run(6);
  }
  AeroplaneController& Hull(const char* name) {
    return *Find(name).GetComponent<AeroplaneController>();
  }
};

TEST_F(AtSea, ParkedBoatsAndSeaplanesFloatUprightWithTheirLiftPointAtTheWaterLine) {
  for (const char* name : {"Boat", "Seaplane"}) {
    const Object& hull = Find(name);
    const Floater& floater = *hull.GetComponent<Floater>();
    const Vec3 lift = hull.transform.TransformPoint(floater.buoyancyCentreOffset);
    EXPECT_NEAR(lift.y, 0, 0.1f) << name;
    EXPECT_GT(hull.transform.Up().y, 0.99f) << name;
    EXPECT_LT(hull.GetComponent<RigidBody>()->Velocity().Magnitude(), 0.1f) << name;
    EXPECT_EQ(Hull(name).EnginePower, 0) << name;
  }
}

TEST_F(AtSea, TheBoatIsDrivenEveryStepWhileThePlayerIsAboardEvenWithoutInput) {
  ManagerOf("Boat").TheP = player;
  Frames(2);
  EXPECT_EQ(Hull("Boat").ThrottleInput, 0);
  EXPECT_FALSE(Hull("Boat").AirBrakes);

  world().input().SetAxisOverride("Vertical", 1);
  world().input().SetAxisOverride("Horizontal", 0.5f);
  Run(4);
  EXPECT_EQ(Hull("Boat").ThrottleInput, 1);
  EXPECT_EQ(Hull("Boat").YawInput, 0.5f);
  EXPECT_GT(Find("Boat").GetComponent<RigidBody>()->Velocity().Magnitude(), 3);

  ManagerOf("Boat").Health = 0;
  world().input().ClearAxisOverride("Vertical");
  world().input().ClearAxisOverride("Horizontal");
  Frames(2);
  EXPECT_EQ(Hull("Boat").ThrottleInput, -1) << "a dead engine still gets its move";
  Run(4);
  EXPECT_NEAR(Find("Boat").transform.Position().y, 0, 0.3f) << "and still floats";
}

// Full rudder at speed turns the boat the way it is steered, and its course follows its bow
// instead of skidding on the way it went.
TEST_F(AtSea, TheBoatTurnsAtSpeedAndItsCourseFollowsItsBow) {
  for (const float rudder : {1.0f, -1.0f}) {
    SCOPED_TRACE(rudder);
    Object& boat = Find("Boat");
    RigidBody& body = *boat.GetComponent<RigidBody>();
    boat.transform.SetPositionAndRotation({0, 0, 100}, Quat::Identity());
    body.SetVelocity({});
    body.SetAngularVelocity({});
    Hull("Boat").Throttle = 0;
    ManagerOf("Boat").TheP = player;
    world().input().SetAxisOverride("Horizontal", 0);
    world().input().SetAxisOverride("Vertical", 1);
    Run(6);
    ASSERT_GT(body.Velocity().Magnitude(), 15);
    world().input().SetAxisOverride("Horizontal", rudder);
    float turned = 0;
    float heading = boat.transform.EulerAngles().y;
    for (int i = 0; i < 150; ++i) {
      Frames(1);
      turned += DeltaAngle(heading, boat.transform.EulerAngles().y);
      heading = boat.transform.EulerAngles().y;
    }
    EXPECT_GT(turned * rudder, 70.0f) << "turned in 3 s";
    auto course = [&] { return std::atan2(body.Velocity().x, body.Velocity().z) * kRad2Deg; };
    EXPECT_LT(std::abs(DeltaAngle(course(), heading)), 35.0f) << "skidded";
    EXPECT_GT(body.Velocity().Magnitude(), 10);
    world().input().SetAxisOverride("Horizontal", 0);
    Run(2);
    EXPECT_LT(std::abs(DeltaAngle(course(), boat.transform.EulerAngles().y)), 10.0f);
    ManagerOf("Boat").TheP.Reset();
  }
}

TEST_F(AtSea, ThePlayerSwimsAtTheSurface) {
  player->transform().SetPosition({-20, 0, 120});
  player->object().GetComponent<RigidBody>()->SetVelocity({});
  Run(5);
  const Floater& swim = *player->object().GetComponent<Floater>();
  EXPECT_TRUE(swim.InWater);
  EXPECT_NEAR(player->transform().Position().y, -0.43f, 0.15f) << "the head above the water";
  EXPECT_LT(std::abs(player->object().GetComponent<RigidBody>()->Velocity().y), 0.3f);
}

TEST_F(AtSea, ASwimmersFloaterNeverDrives) {
  Object& swimmer = Find("Swimmer");
  swimmer.GetComponent<VehicleManagerOld>()->TheP = player;
  AeroplaneController& hull = *swimmer.GetComponent<AeroplaneController>();
  hull.ThrottleInput = 0.25f;
  world().input().SetAxisOverride("Vertical", 1);
  Run(0.5f);
  EXPECT_EQ(hull.ThrottleInput, 0.25f);
}

TEST_F(AtSea, ASeaplaneIsMovedByItsFloatOnTheWaterAndByItsFlightControlInTheAir) {
  ManagerOf("Seaplane").TheP = player;
  Find("Pilot").GetComponent<testing::LeverHand>()->position = 1;
  world().input().SetAxisOverride("Vertical", 1);
  AeroplaneController& plane = Hull("Seaplane");
  const auto& control = *Find("Seaplane").GetComponent<AeroplaneUserControl4Axis>();
  Frames(2);

  // On the water: the float's move only (no pitch), so the lever opens once per step.
  float before = plane.Throttle;
  Frames(10);
  EXPECT_FALSE(control.IsLive());
  EXPECT_EQ(plane.PitchInput, 0);
  EXPECT_NEAR(plane.Throttle - before, 10 * plane.throttleChangeSpeed * kDt, 1e-4f);

  // Lifted off with the throttle still held: it still means throttle, from the float.
  plane.Throttle = 0;
  Find("Seaplane").GetComponent<RigidBody>()->isKinematic = true;
  Find("Seaplane").transform.SetPosition({40, 30, 100});
  Frames(2);
  EXPECT_FALSE(control.IsLive());
  EXPECT_EQ(plane.PitchInput, 0) << "no dive back into the sea";

  // Let go and held again high above the water: the flight control's move only.
  world().input().SetAxisOverride("Vertical", 0);
  Frames(2);
  world().input().SetAxisOverride("Vertical", 1);
  plane.Throttle = 0;
  Frames(2);
  before = plane.Throttle;
  Frames(10);
  EXPECT_TRUE(control.IsLive());
  EXPECT_EQ(plane.PitchInput, 1);
  EXPECT_NEAR(plane.Throttle - before, 10 * plane.throttleChangeSpeed * kDt, 1e-4f);
}

}  // namespace
}  // namespace roam
