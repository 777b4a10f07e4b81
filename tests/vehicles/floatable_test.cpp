#include "vehicles/floatable.h"

#include <gtest/gtest.h>

#include "../core/game_fixture.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/world.h"

namespace roam {
namespace {

using namespace roam::platform;

constexpr float kStep = 0.02f;

// A pool of water (a trigger tagged "Water", top at height 0, 20 m deep) with a second
// trigger of another kind beside it, and a 10 kg crate held over the pool; one physics
// step per frame.
class FloatableTest : public ::testing::Test {
 protected:
  FloatableTest()
      : game([this](World& w) {
          for (const char* tag : {"Water", "Coin"}) {
            Object& volume = w.CreateObject(std::string(tag) + "Volume");
            volume.tag = tag;
            volume.transform.SetPosition({tag == std::string("Water") ? 0.0f : 30.0f, -10, 0});
            BoxCollider& box = volume.AddComponent<BoxCollider>();
            box.size = Vec3(20, 20, 20);
            box.isTrigger = true;
          }
          Object& crate = w.CreateObject("Crate");
          crate.transform.SetPosition({0, 3, 0});
          crate.AddComponent<BoxCollider>().size = Vec3(1, 1, 1);
          body = &crate.AddComponent<RigidBody>();
          body->mass = 10;
          body->drag = 0.5f;
          floatable = &crate.AddComponent<Floatable>();
        }) {}

  void Frames(int count) { game.Frames(count, kStep); }
  void Hold(Vec3 position) {
    body->transform().SetPosition(position);
    body->SetVelocity({});
  }
  // Drops the crate into the pool and lets it in; returns the height it entered at.
  float Immerse() {
    Hold({0, -2, 0});
    Frames(4);  // the first contact is an entry; the stays come from the step after
    EXPECT_TRUE(floatable->InWater);
    return floatable->DistToTop + body->transform().Position().y;
  }

  RigidBody* body = nullptr;
  Floatable* floatable = nullptr;
  testing::GameWorld game;
};

TEST_F(FloatableTest, InTheWaterTheWeightGoesAndAPushDownFadesWithDepth) {
  const float entry = Immerse();
  EXPECT_FALSE(body->useGravity);
  body->drag = 0;
  struct Case {
    float depth;  // below the entry height (above it: no push)
    float push;   // N: step × WaterForce / depth, at full strength over the first metre
  };
  for (const Case c : {Case{-0.5f, 0}, Case{0.5f, 20}, Case{1, 20}, Case{2, 10}, Case{4, 5}}) {
    Hold({0, entry - c.depth, 0});
    Frames(1);  // the depth is measured at the end of the frame
    Hold({0, entry - c.depth, 0});
    Frames(1);
    EXPECT_NEAR(body->Velocity().y, -c.push / body->mass * kStep, 1e-3f) << c.depth << " m down";
    EXPECT_NEAR(floatable->DistToTop, c.depth, 1e-2f);
  }
}

TEST_F(FloatableTest, OutOfTheWaterItStaysWeightlessATenthOfASecondThenGetsItsWeightAndDragBack) {
  Immerse();
  body->drag = 4;  // anything the water may have done to it
  Hold({0, 5, 0});
  Frames(3);
  EXPECT_TRUE(floatable->InWater) << "0.06 s after the last contact";
  EXPECT_FALSE(body->useGravity);
  Frames(4);
  EXPECT_FALSE(floatable->InWater);
  Frames(1);
  EXPECT_TRUE(body->useGravity);
  EXPECT_FLOAT_EQ(body->drag, 0.5f);
  EXPECT_LT(body->Velocity().y, -0.1f) << "falling again";
}

TEST_F(FloatableTest, ASteadyContactKeepsItInAndOtherTriggersAreNotWater) {
  Immerse();
  Frames(50);
  EXPECT_TRUE(floatable->InWater);
  EXPECT_EQ(floatable->WaterBody.Get(), game.world.FindAny("WaterVolume"));
  EXPECT_LT(body->Velocity().y, 0) << "drifting down";
  EXPECT_GT(body->Velocity().y, -9.81f / 4) << "a second in: far slower than a fall";

  Hold({30, -2, 0});  // in the coin's trigger
  Frames(10);
  EXPECT_FALSE(floatable->InWater);
  EXPECT_TRUE(body->useGravity);
}

// Come to rest in the water, weightless above the height it went in at, the crate falls
// asleep there and stays in the water: a body at rest in a trigger is still inside it.
TEST_F(FloatableTest, ACrateAsleepInTheWaterStaysInIt) {
  const float entry = Immerse();
  Hold({0, entry + 0.5f, 0});
  Frames(150);
  ASSERT_TRUE(body->IsSleeping());
  const float rest = body->transform().Position().y;
  EXPECT_GT(rest, entry) << "drifted a little, never pushed";
  Frames(100);
  EXPECT_TRUE(body->IsSleeping());
  EXPECT_TRUE(floatable->InWater);
  EXPECT_FALSE(body->useGravity);
  EXPECT_EQ(body->transform().Position().y, rest);
}

}  // namespace
}  // namespace roam
