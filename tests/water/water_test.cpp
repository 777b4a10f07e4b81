#include "water/water.h"

#include <gtest/gtest.h>

#include "../core/game_fixture.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/world.h"
#include "vehicles/floatable.h"

namespace roam {
namespace {

using namespace roam::platform;

constexpr float kStep = 0.02f;

// A body of water that is not tagged "Water", so only the volume itself can keep the crate
// in it, and a weightless crate (a Floatable) that starts inside; one physics step a frame.
class WaterTest : public ::testing::Test {
 protected:
  WaterTest()
      : game([this](World& w) {
          Object& pool = w.CreateObject("Pool");
          pool.transform.SetPosition({0, -10, 0});
          BoxCollider& box = pool.AddComponent<BoxCollider>();
          box.size = Vec3(20, 20, 20);
          box.isTrigger = true;
          pool.AddComponent<Water>();
          Object& crate = w.CreateObject("Crate");
          crate.transform.SetPosition({0, -2, 0});
          crate.AddComponent<BoxCollider>().size = Vec3(1, 1, 1);
          body = &crate.AddComponent<RigidBody>();
          body->useGravity = false;
          floatable = &crate.AddComponent<Floatable>();
        }) {}

  void Frames(int count) { game.Frames(count, kStep); }
  float Time() const { return static_cast<float>(game.world.Time()); }

  RigidBody* body = nullptr;
  Floatable* floatable = nullptr;
  testing::GameWorld game;
};

TEST_F(WaterTest, AFloatingObjectInsideIsKeptInTheWaterEveryStepAndNotOnceItHasLeft) {
  Frames(3);  // the first contact is an entry; the stays follow
  for (int step = 0; step < 20; ++step) {
    Frames(1);
    // This step's contact: a tenth of a second from now.
    ASSERT_NEAR(floatable->WaterTimestamp, Time() + 0.1f, 1e-4f) << "step " << step;
    ASSERT_TRUE(floatable->InWater);
  }
  EXPECT_FALSE(floatable->WaterBody) << "an untagged volume is not the crate's own water";

  body->transform().SetPosition({0, 5, 0});
  Frames(2);
  const float last = floatable->WaterTimestamp;
  Frames(10);
  EXPECT_EQ(floatable->WaterTimestamp, last) << "no more contacts once out";
  EXPECT_FALSE(floatable->InWater);
}

}  // namespace
}  // namespace roam
