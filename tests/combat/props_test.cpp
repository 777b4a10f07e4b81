/*
 * The tests place combat props in a small simulated world, step its clock and compare what the
 * props did with hand-worked times and positions. Each test builds its objects first, runs some
 * frames so that their components act, then changes a health value, a position or the time and
 * looks again. Timing is checked from both sides: one run stops just short of the expected moment
 * and the next carries on past it. The run lengths in a test therefore add up, and changing one
 * shifts the checks after it.
 */
#include <gtest/gtest.h>

#include "combat/canon.h"
#include "combat/health.h"
#include "combat/proto_vehicle_spawner.h"
#include "combat/shoot_me.h"
#include "combat/suicide.h"
#include "combat_fixture.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/slider.h"

namespace roam::testing {
namespace {

using namespace roam::platform;

class PropsWorld : public CombatWorld {};

TEST_F(PropsWorld, AnEmptiedTargetShowsItsWreckAboveItAndHidesItWhenRestored) {
  Object& bomb = BuildBomb(world, "Bomb");
  bomb.transform.SetPosition(Vec3(10, 0, 10));
  Health& health = *bomb.GetComponent<Health>();
  Run(0.1f);
  Object& wreck = *health.DeadObjs;
  EXPECT_FALSE(wreck.ActiveSelf());
  health.TheHealth = 25;
  // Health set directly reaches the slider on a later frame, hence the short run before each
  // check. The slider shows a share of full health: 25 of 100 gives 0.25.
  Run(0.05f);
  EXPECT_FLOAT_EQ(health.HealthSlider->Value(), 0.25f);
  health.TheHealth = 0;
  Run(0.05f);
  EXPECT_TRUE(wreck.ActiveSelf());
  // The shown wreck has no parent, so its position is in world space: five units above the bomb's
  // (10, 0, 10).
  EXPECT_EQ(wreck.transform.Parent(), nullptr);
  EXPECT_EQ(wreck.transform.Position(), Vec3(10, 5, 10));
  health.TheHealth = 100;
  Run(0.05f);
  EXPECT_FALSE(wreck.ActiveSelf());
}

// Within reach a live target is handed to an idle companion; a pedestrian that falls
// into a ragdoll is released in that frame; a busy companion is not retargeted.
TEST_F(PropsWorld, ShootMeHandsTheCompanionLiveTargetsNearThePlayer) {
  NPC& companion = AddNPC(Vec3(-5, 1, 0));
  player->TheCompanion = &companion;
  NPC& walker = AddNPC(Vec3(6, 1, 0));
  walker.object().AddComponent<ShootMe>();
  Object& bomb = BuildBomb(world, "Bomb");
  bomb.transform.SetPosition(Vec3(0, 0, 8));
  bomb.AddComponent<ShootMe>();
  Run(0.1f);
  // The bomb is live too, but the companion holds one target at a time, so the bomb has to wait
  // until the walker is released.
  EXPECT_EQ(companion.ShootTarget.Get(), &walker.object());
  walker.IsRagdoll = true;
  // One frame must cover both letting the walker go and taking the bomb; a longer run would hide a
  // delay between the two.
  world.Frame(kDt);
  EXPECT_EQ(companion.ShootTarget.Get(), &bomb);
  bomb.GetComponent<Health>()->TheHealth = 0;
  world.Frame(kDt);
  EXPECT_FALSE(companion.ShootTarget);
  playerObject->transform.SetPosition(Vec3(0, 1, -30));
  Run(0.1f);
  EXPECT_FALSE(companion.ShootTarget);
}

TEST_F(PropsWorld, SuicideRemovesItsObjectAfterItsTime) {
  Object& spark = world.CreateObject("Spark");
  spark.AddComponent<Suicide>().DeathTime = 0.5f;
  // The Ref turns false once its object is gone, which the plain reference `spark` could not
  // report.
  Ref<Object> handle = &spark;
  Run(0.4f);
  EXPECT_TRUE(handle);
  Run(0.2f);
  EXPECT_FALSE(handle);
}

// One shot a second, each pushed the same however long its frame took.
TEST_F(PropsWorld, TheCannonFiresOnItsRhythmWithTheSamePushInLongFrames) {
  Object& post = BuildCanon(world, "Canon");
  post.transform.SetPosition(Vec3(0, 0, 50));
  // Collects the forward speed of each ball in the order the world lists its objects, so the size
  // of the result is also the number of balls present.
  auto speeds = [&] {
    std::vector<float> result;
    for (Object* o : world.Objects()) {
      if (o->name == "CanonBall") result.push_back(o->GetComponent<RigidBody>()->Velocity().z);
    }
    return result;
  };
  world.Frame(kDt);
  world.Frame(kDt);
  ASSERT_EQ(speeds().size(), 1u);
  const float shortFrame = speeds()[0];
  EXPECT_GT(shortFrame, 5);
  // Stops short of one second after the first shot. The 0.1 s frame that follows takes the total
  // to at least 1.02 s and so past the moment the second is due.
  Run(0.92f);
  EXPECT_EQ(speeds().size(), 1u);
  world.Frame(0.1f);  // a long frame fires the next shot
  world.Frame(kDt);
  const std::vector<float> after = speeds();
  ASSERT_EQ(after.size(), 2u);
  // Index 1 is taken to be the newer ball, which relies on the world listing objects in order of
  // creation.
  EXPECT_NEAR(after[1], shortFrame, 0.5f);
}

// No limit and no distance test: a copy at the spawner's place every four seconds.
TEST_F(PropsWorld, TheProtoSpawnerMakesACopyAtItsPlaceEverySpawnRate) {
  Object& spawner = world.CreateObject("Spawner");
  spawner.transform.SetPositionAndRotation(Vec3(500, 3, 500), Quat::Euler(0, 90, 0));
  spawner.AddComponent<ProtoVehicleSpawner>().TheVeh = [](World& w) -> Object& {
    return w.CreateObject("Copy");
  };
  auto copies = [&] {
    std::vector<Object*> found;
    for (Object* o : world.Objects()) {
      if (o->name == "Copy") found.push_back(o);
    }
    return found;
  };
  world.Frame(kDt);
  ASSERT_EQ(copies().size(), 1u);
  EXPECT_EQ(copies()[0]->transform.Position(), Vec3(500, 3, 500));
  EXPECT_NEAR(copies()[0]->transform.EulerAngles().y, 90, 0.01f);
  // The first copy came with the first frame, so 3.9 s is still too early for a second and 4.1 s
  // is enough. Eight more seconds reach about 12.1 s, with copies made at about 0, 4, 8 and 12 s:
  // four in all.
  Run(3.9f);
  EXPECT_EQ(copies().size(), 1u);
  Run(0.2f);
  EXPECT_EQ(copies().size(), 2u);
  Run(8);
  EXPECT_EQ(copies().size(), 4u);
}

}  // namespace
}  // namespace roam::testing
