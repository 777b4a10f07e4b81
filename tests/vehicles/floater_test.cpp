#include "vehicles/floater.h"

#include <gtest/gtest.h>

#include "../core/game_fixture.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/world.h"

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

}  // namespace
}  // namespace roam
