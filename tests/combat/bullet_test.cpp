#include "combat/bullet.h"

#include <gtest/gtest.h>

#include "combat/health.h"
#include "combat_fixture.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/rigid_body.h"
#include "vehicles/vehicle_manager_old.h"
#include "vehicles/vehicle_prefabs.h"

namespace roam::testing {
namespace {

using namespace roam::platform;

class BulletWorld : public CombatWorld {
 protected:
  // A round at `at` flying along +z at 100 m/s, with no gravity to keep it level.
  Bullet& Fire(Vec3 at, bool gravity = false) {
    Object& round = world.Spawn(BuildBullet, at, Quat::Identity());
    auto& body = *round.GetComponent<RigidBody>();
    body.useGravity = gravity;
    body.SetVelocity(Vec3(0, 0, 100));
    return *round.GetComponent<Bullet>();
  }
};

TEST_F(BulletWorld, ARoundThatHitsNothingIsRetiredAfterTwoSeconds) {
  Object& round = Fire(Vec3(50, 20, -100)).object();
  Ref<Object> handle = &round;
  Run(1.9f);
  EXPECT_TRUE(handle);
  Run(0.2f);
  EXPECT_FALSE(handle);
}

TEST_F(BulletWorld, APooledRoundIsDeactivatedNotRemoved) {
  Manager().UsePool = true;
  Object& round = Fire(Vec3(50, 20, -100)).object();
  Run(2.1f);
  ASSERT_NE(world.FindAny("Bullet"), nullptr);
  EXPECT_FALSE(round.ActiveSelf());
}

// Anyone's stray round that strikes a bystander makes the player wanted.
TEST_F(BulletWorld, ASolidHitOnAnNPCHurtsItAndMakesThePlayerWanted) {
  NPC& bystander = AddNPC(Vec3(30, 1, 10));
  Run(0.1f);
  Ref<Object> round = &Fire(Vec3(30, 1.2f, 0)).object();
  Run(0.3f);
  EXPECT_FALSE(round);
  // The hit has it run, until its own behaviour sets its pace again in its next frame.
  EXPECT_FLOAT_EQ(bystander.Health, 90);
  EXPECT_EQ(Manager().WantedStars, 1);
}

// A fallen NPC's capsule is a trigger hovering above its ragdoll.
TEST_F(BulletWorld, ARoundThroughAFallenNPCsCapsuleHurtsItWithoutWanted) {
  NPC& fallen = AddNPC(Vec3(30, 1, 10));
  Run(0.1f);
  fallen.IsRagdoll = true;
  Run(0.3f);
  ASSERT_TRUE(fallen.object().GetComponent<CapsuleCollider>()->isTrigger);
  const Vec3 capsule = fallen.transform().Position();
  Ref<Object> round = &Fire(Vec3(capsule.x, capsule.y, capsule.z - 5)).object();
  Run(0.1f);
  EXPECT_FALSE(round);
  EXPECT_TRUE(fallen.IsRagdoll);
  EXPECT_FLOAT_EQ(fallen.Health, 90);
  EXPECT_EQ(Manager().WantedStars, 0);
}

// A driver sits still on its seat, its capsule a trigger on a layer no vehicle meets; a
// round over the roof still finds the top of it.
TEST_F(BulletWorld, ARoundThroughASeatedDriversCapsuleHurtsItWithoutWanted) {
  Object& car = BuildArcadeCar(world, "Car", Vec3(30, 0.6f, 10));
  NPC& driver = AddNPC(Vec3(27, 1, 10));
  car.GetComponent<VehicleManagerOld>()->AIDriver = &driver;
  Run(0.5f);
  ASSERT_EQ(driver.TheVehicle.Get(), &car);
  const Vec3 seat = driver.transform().Position();
  Ref<Object> round = &Fire(Vec3(seat.x, seat.y + 0.85f, seat.z - 6)).object();
  Run(0.1f);
  EXPECT_FALSE(round);
  EXPECT_FLOAT_EQ(driver.Health, 90);
  EXPECT_EQ(Manager().WantedStars, 0);
}

TEST_F(BulletWorld, ARoundHurtsTheRoundsTargetsAndStopsAtOtherThings) {
  Object& bomb = BuildBomb(world, "Bomb");
  bomb.transform.SetPosition(Vec3(-30, 0, 10));
  Run(0.1f);
  Fire(Vec3(-30, 0.6f, 0)).Damage = 25;
  Fire(Vec3(0, 1.2f, -10)).Damage = 15;  // at the player
  Ref<Object> wall = &world.CreateObject("Wall");
  wall->transform.SetPosition(Vec3(60, 1, 10));
  wall->AddComponent<BoxCollider>().size = Vec3(4, 4, 1);
  Ref<Object> stopped = &Fire(Vec3(60, 1, 0)).object();
  Run(0.3f);
  EXPECT_FLOAT_EQ(bomb.GetComponent<Health>()->TheHealth, 75);
  EXPECT_FLOAT_EQ(player->Health, 85);
  EXPECT_FALSE(stopped);
  EXPECT_EQ(Manager().WantedStars, 0);
}

}  // namespace
}  // namespace roam::testing
