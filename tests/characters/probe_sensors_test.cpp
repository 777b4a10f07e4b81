#include <gtest/gtest.h>

#include "character_fixture.h"
#include "characters/ray_cast.h"
#include "characters/raycast_major.h"

namespace roam::testing {
namespace {

using namespace roam::platform;

class ProbeWorld : public CharacterWorld {
 protected:
  // A probe on the player (or on a loose object), looking along +z from height 1, beside
  // the player or (`x` 0) through it.
  RayCast& Probe(Object* parent, float x = 2) {
    Object& o = world.CreateObject("Probe", parent);
    o.transform.SetPosition(Vec3(x, 1, -3));
    auto& probe = o.AddComponent<RayCast>();
    probe.Dist = 10;
    return probe;
  }
  Object& Wall(Vec3 at, int layer = 0) {
    Object& wall = world.CreateObject("Wall");
    wall.SetLayer(layer);
    wall.transform.SetPosition(at);
    wall.AddComponent<BoxCollider>().size = Vec3(10, 4, 0.5f);
    return wall;
  }
};

// A wall on layer 0 or 3 is a hit, on another layer not; a probe whose ray first meets
// the player's own body sees nothing, even with a wall beyond.
TEST_F(ProbeWorld, AProbeSeesLayersZeroAndThreeButNotThePlayer) {
  RayCast& probe = Probe(playerObject);
  RayCast& throughPlayer = Probe(playerObject, 0);
  struct Case {
    int layer;
    bool hit;
  };
  for (const Case c : {Case{0, true}, Case{3, true}, Case{5, false}, Case{9, false}}) {
    SCOPED_TRACE(c.layer);
    Object& wall = Wall(Vec3(0, 1, 4), c.layer);
    Run(0.04f);
    EXPECT_EQ(probe.HasHit, c.hit);
    EXPECT_FALSE(throughPlayer.HasHit);
    if (c.hit) {
      EXPECT_NEAR(probe.HitPos.z, 3.75f, 0.01f);
    }
    world.Remove(wall);
    Run(0.04f);
  }
}

TEST_F(ProbeWorld, AProbeHoldsItsLastAnswerWhileItsOwnerDrives) {
  RayCast& probe = Probe(playerObject);
  Object& wall = Wall(Vec3(0, 1, 4));
  Run(0.1f);
  ASSERT_TRUE(probe.HasHit);
  player->TheVehicle = &world.CreateObject("Car");
  Run(0.04f);
  world.Remove(wall);
  Run(0.1f);
  EXPECT_TRUE(probe.HasHit);
}

TEST_F(ProbeWorld, AProbeWithoutACharacterNeverCasts) {
  RayCast& probe = Probe(nullptr);
  Wall(Vec3(0, 1, 4));
  Run(0.2f);
  EXPECT_FALSE(probe.HasHit);
}

// Three origins looking at three walls at different distances: the first origin in the
// list that hits gives the point, even when a later one is nearer.
TEST_F(ProbeWorld, TheGroundCheckReportsTheFirstOriginThatHits) {
  Object& sensorObject = world.CreateObject("Sensor", playerObject);
  auto& sensor = sensorObject.AddComponent<RaycastMajor>();
  sensor.Dist = 20;
  for (const float x : {10.0f, 20.0f, 30.0f}) {
    Object& origin = world.CreateObject("Origin", &sensorObject);
    origin.transform.SetPosition(Vec3(x, 1, 0));
    sensor.CheckPos.push_back(&origin);
  }
  Wall(Vec3(20, 1, 8));
  Wall(Vec3(30, 1, 3));
  Run(0.3f);
  EXPECT_TRUE(sensor.HasHit);
  EXPECT_NEAR(sensor.HitPos.z, 7.75f, 0.01f);
  EXPECT_NEAR(sensor.HitPos.x, 20, 0.01f);
}

}  // namespace
}  // namespace roam::testing
