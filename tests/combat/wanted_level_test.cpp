#include <gtest/gtest.h>

#include <utility>

#include "combat_fixture.h"
#include "platform/physics/box_collider.h"

namespace roam::testing {
namespace {

using namespace roam::platform;

class WantedWorld : public CombatWorld {
 protected:
  // Runs until the respawn; returns where the player's root was just before it (the root
  // follows the dead body's ragdoll) and after it.
  std::pair<Vec3, Vec3> RunToRespawn(float seconds) {
    EXPECT_TRUE(Manager().passed);
    Vec3 before = playerObject->transform.Position();
    const float taken = RunUntil(seconds, [&] {
      if (!Manager().passed) return true;  // the latch opens with the respawn
      before = playerObject->transform.Position();
      return false;
    });
    EXPECT_GT(taken, 0);
    return {before, playerObject->transform.Position()};
  }
};

TEST_F(WantedWorld, DeathClearsWantedAtOnceAndRespawnsAtHeightFiveAfterTenSeconds) {
  Run(0.1f);
  Manager().WantedStars = 1;
  playerObject->transform.SetPosition(Vec3(12, 1, -7));
  player->Health = 0;
  Run(0.05f);
  EXPECT_EQ(Manager().WantedStars, 0);
  Manager().WantedStars = 1;  // hits while dead do not restart anything
  const double died = world.Time();
  const auto [before, at] = RunToRespawn(10.5f);
  EXPECT_NEAR(world.Time() - died, 10, 0.1);
  EXPECT_FALSE(player->IsRagdoll);
  EXPECT_NEAR(at.x, before.x, 0.1f);
  EXPECT_NEAR(at.z, before.z, 0.1f);
  EXPECT_NEAR(at.y, 5, 0.1f);
  Run(0.1f);
  EXPECT_FALSE(player->IsDead);
  EXPECT_EQ(Manager().WantedStars, 1);
}

TEST_F(WantedWorld, FallingBelowMinusThirtyIsDeathAndRespawnsInTheSamePlace) {
  Run(0.1f);
  playerObject->transform.SetPosition(Vec3(500, -31, 40));  // off the ground's edge
  world.Frame(kDt);
  EXPECT_TRUE(player->IsDead);
  world.Frame(kDt);  // the game manager sees it
  const auto [before, at] = RunToRespawn(10.5f);
  EXPECT_NEAR(at.x, before.x, 0.1f);
  EXPECT_NEAR(at.z, before.z, 0.1f);
  EXPECT_NEAR(at.y, 5, 0.1f);
}

// Height 5 would bury the player in a hill: it comes back on top instead.
TEST_F(WantedWorld, ARespawnOnHighGroundStandsOnIt) {
  Object& hill = world.CreateObject("Hill");
  hill.transform.SetPosition(Vec3(100, 10, 100));
  hill.AddComponent<BoxCollider>().size = Vec3(20, 20, 20);
  Run(0.1f);
  playerObject->transform.SetPosition(Vec3(100, 21, 100));
  player->Health = 0;
  Run(10.2f);
  EXPECT_FALSE(player->IsDead);
  EXPECT_NEAR(playerObject->transform.Position().y, 22, 0.5f);
}

}  // namespace
}  // namespace roam::testing
