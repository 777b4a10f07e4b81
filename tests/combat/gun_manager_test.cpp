#include "combat/gun_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "combat/combat_prefabs.h"
#include "combat/health.h"
#include "combat/object_pool_script.h"
#include "combat_fixture.h"
#include "platform/physics/rigid_body.h"

namespace roam::testing {
namespace {

using namespace roam::platform;

class GunWorld : public CombatWorld {
 protected:
  GunManager& Pistol() { return Gun(*model, 1); }
  void Arm() {
    Weapons(*playerObject).WhichWeapon = 1;
    Run(0.1f);
  }
  // Game times of the frames in which the pistol fired, over `seconds` of held trigger.
  std::vector<double> HoldTrigger(float seconds) {
    std::vector<double> shots;
    world.input().PressButton("Fire1");
    const int frames = static_cast<int>(seconds / kDt + 0.5f);
    for (int i = 0; i < frames; ++i) {
      const int before = Pistol().Bullets;
      world.Frame(kDt);
      EXPECT_LE(before - Pistol().Bullets, 1) << "two shots in one frame";
      if (Pistol().Bullets < before) shots.push_back(world.Time());
    }
    world.input().ReleaseButton("Fire1");
    return shots;
  }
};

TEST_F(GunWorld, AHeldTriggerFiresOnceInEachFireRateWindow) {
  Arm();
  Pistol().ClipSize = Pistol().Bullets = 100;
  const std::vector<double> shots = HoldTrigger(2);
  ASSERT_GE(shots.size(), 6u);
  for (std::size_t i = 1; i < shots.size(); ++i) {
    const double gap = shots[i] - shots[i - 1];
    EXPECT_GT(gap, Pistol().FireRate - 1e-4);        // game time is kept in floats
    EXPECT_LT(gap, Pistol().FireRate + kDt + 1e-4);  // the first frame after the window
  }
}

TEST_F(GunWorld, AShotSendsARoundOutOfTheCameraMuzzleAtAbout200MetresASecond) {
  Arm();
  world.input().PressButton("Fire1");
  world.Frame(kDt);
  world.input().ReleaseButton("Fire1");
  world.Frame(kDt);  // the round starts, then its one step of push
  const std::vector<Bullet*> rounds = world.FindComponents<Bullet>();
  ASSERT_EQ(rounds.size(), 1u);
  EXPECT_EQ(rounds[0]->Muzzle.Get(), model->Guns[1].Get());
  EXPECT_EQ(rounds[0]->Damage, Pistol().Damage);
  EXPECT_EQ(Pistol().Muzzle.Get(), cam->TheMuzzle.Get());
  const float speed = rounds[0]->object().GetComponent<RigidBody>()->Velocity().Magnitude();
  EXPECT_NEAR(speed, 200, 10);
}

// While aiming, a round lands where the middle of the view points, which is off to the
// right of the player: a narrow post and a standing officer there, near and far, are hit.
TEST_F(GunWorld, AnAimedShotHitsWhatTheMiddleOfTheViewPointsAt) {
  Arm();
  world.input().PressMouseButton(1);
  Run(1.5f);  // the camera settles at the aiming anchor
  ASSERT_TRUE(cam->IsAiming);
  const Transform& view = cam->Cam->transform;
  for (const bool officer : {false, true}) {
    for (const float range : {8.0f, 20.0f}) {
      SCOPED_TRACE(::testing::Message() << (officer ? "an officer at " : "a post at ") << range);
      const Vec3 centre = view.Position() + view.Forward() * range;
      Object* target = nullptr;
      std::function<float()> health;
      if (officer) {
        NPC& cop = AddNPC(Vec3(centre.x, 0, centre.z), Vec3(0, 180, 0));
        cop.speed = 0;
        target = &cop.object();
        health = [&cop] { return cop.Health; };
      } else {
        target = &world.CreateObject("Post");
        target->tag = "Bomb";
        target->transform.SetPosition(centre);
        target->AddComponent<BoxCollider>().size = Vec3(0.25f, 0.25f, 0.25f);
        const Health& post = target->AddComponent<Health>();
        health = [&post] { return post.TheHealth; };
      }
      Run(0.2f);
      const float before = health();
      world.input().PressButton("Fire1");
      world.Frame(kDt);
      world.input().ReleaseButton("Fire1");
      Run(0.5f);
      EXPECT_LT(health(), before) << "the round went astray";
      world.Remove(*target);
      Run(Pistol().FireRate);
    }
  }
}

TEST_F(GunWorld, TheLastRoundStartsAReloadThatUsesASpareClip) {
  Arm();
  Pistol().Bullets = 1;
  Pistol().Mag = 2;
  HoldTrigger(0.04f);
  EXPECT_EQ(Pistol().Bullets, 0);
  Run(0.04f);
  EXPECT_TRUE(model->ShouldReload);
  Run(Pistol().ReloadTime - 0.2f);
  EXPECT_EQ(Pistol().Bullets, 0);
  Run(0.3f);
  EXPECT_EQ(Pistol().Bullets, Pistol().ClipSize);
  EXPECT_EQ(Pistol().Mag, 1);
}

// Without spare clips neither an empty clip nor the reload key starts a reload, and the
// trigger does nothing.
TEST_F(GunWorld, WithoutSpareClipsNothingReloadsOrFires) {
  Arm();
  Pistol().Mag = 0;
  PressKey("R");
  Run(0.1f);
  EXPECT_EQ(Pistol().Bullets, Pistol().ClipSize);
  EXPECT_FALSE(model->ShouldReload);
  Pistol().Bullets = 0;
  EXPECT_TRUE(HoldTrigger(1).empty());
  EXPECT_FALSE(model->ShouldReload);
  Run(Pistol().ReloadTime + 0.5f);
  EXPECT_EQ(Pistol().Bullets, 0);
  EXPECT_EQ(RoundsAlive(), 0);
}

TEST_F(GunWorld, AnOfficersGunReloadsForeverWithoutSpareClips) {
  NPC& cop = AddNPC(Vec3(20, 1, 0));
  cop.speed = 0;
  cop.ShootTarget = &world.CreateObject("Target");  // fighting: its pistol is out
  GunManager& gun = Gun(ModelOf(cop), 1);
  gun.FireRate = 1000;  // one shot, and no more, so the clip shows the reloads
  Run(0.1f);
  gun.Mag = 0;
  for (int reload = 0; reload < 2; ++reload) {
    gun.Bullets = 0;
    Run(gun.ReloadTime + 0.2f);
    EXPECT_EQ(gun.Bullets, gun.ClipSize);
  }
  EXPECT_EQ(gun.Mag, -2);
}

// A ragdolled owner does not shoot; an NPC's muzzle turns to its target.
TEST_F(GunWorld, AnNPCFiresAtItsTargetUnlessItLiesAsARagdoll) {
  NPC& cop = AddNPC(Vec3(20, 1, 0));
  cop.speed = 0;
  Object& target = world.CreateObject("Target");
  target.transform.SetPosition(Vec3(20, 1, 30));
  const GunManager& gun = Gun(ModelOf(cop), 1);
  Run(0.1f);
  cop.IsRagdoll = true;
  cop.ShootTarget = &target;  // it fights from now on
  Run(0.5f);
  EXPECT_EQ(RoundsAlive(), 0);
  ASSERT_GT(RunUntil(10, [&] { return !cop.IsRagdoll && !cop.WasRagdolled; }), 0);
  Vec3 from;
  ASSERT_GT(RunUntil(1,
                     [&] {
                       from = gun.Muzzle->transform.Position();
                       return RoundsAlive() == 1;
                     }),
            0);
  world.Frame(kDt);
  const std::vector<Bullet*> rounds = world.FindComponents<Bullet>();
  ASSERT_EQ(rounds.size(), 1u);
  const Vec3 flight = rounds[0]->object().GetComponent<RigidBody>()->Velocity();
  const Vec3 aim = target.transform.Position() - from;
  EXPECT_GT(Dot(flight.Normalized(), aim.Normalized()), 0.99f);
}

// A barrel's origin is at its foot: a round aimed there from a distance meets the ground
// first. An NPC aims at the middle of what it fights.
TEST_F(GunWorld, AnNPCHitsABarrelStandingOnTheGroundFromAfar) {
  NPC& cop = AddNPC(Vec3(20, 1, 0));
  cop.speed = 0;
  Object& barrel = BuildBomb(world, "Barrel");
  barrel.transform.SetPosition(Vec3(20, 0, 15));
  const Health& health = *barrel.GetComponent<Health>();
  Run(0.1f);
  cop.ShootTarget = &barrel;
  ASSERT_GT(RunUntil(3, [&] { return health.TheHealth < 100; }), 0) << "every round went astray";
}

class PooledGunWorld : public GunWorld {
 protected:
  void SetUp() override {
    GunWorld::SetUp();
    pool = BuildBulletPool(world).GetComponent<ObjectPoolScript>();
    pool->pooledAmount = 3;
    Manager().UsePool = true;
  }
  int Flying() {
    int n = 0;
    for (const auto& entry : pool->pooledObjects) n += entry && entry->ActiveSelf();
    return n;
  }
  ObjectPoolScript* pool = nullptr;
};

// Every shot launches the round the pool hands out, a grown one too; retired rounds go
// back to the pool and are used again, so the pool stops growing.
TEST_F(PooledGunWorld, SustainedFireLaunchesEveryShotAndReusesRetiredRounds) {
  Arm();
  ASSERT_EQ(pool->pooledObjects.size(), 3u);
  Pistol().ClipSize = Pistol().Bullets = 100;
  Pistol().FireRate = 0.1f;
  const std::vector<double> shots = HoldTrigger(4);
  EXPECT_GE(shots.size(), 30u);
  // A round lives 2 s: about 2 / 0.12 rounds are ever in flight at once.
  EXPECT_LE(pool->pooledObjects.size(), 20u);
  EXPECT_GT(pool->pooledObjects.size(), 3u);
  for (const auto& entry : pool->pooledObjects) {
    const Vec3 v = entry->GetComponent<RigidBody>()->Velocity();
    if (entry->ActiveSelf() && entry->transform.Position().y > 0.5f) {
      EXPECT_GT(v.Magnitude(), 50);
    }
  }
  Run(2.5f);
  EXPECT_EQ(Flying(), 0);
  const std::size_t size = pool->pooledObjects.size();
  HoldTrigger(1);
  EXPECT_EQ(pool->pooledObjects.size(), size);
}

TEST_F(PooledGunWorld, AFullPoolThatMayNotGrowSpendsTheShotWithoutARound) {
  Arm();
  pool->willGrow = false;
  Pistol().FireRate = 0.05f;
  const std::vector<double> shots = HoldTrigger(0.5f);
  EXPECT_GT(shots.size(), 3u);
  EXPECT_EQ(Pistol().Bullets, Pistol().ClipSize - static_cast<int>(shots.size()));
  EXPECT_EQ(Flying(), 3);
  EXPECT_EQ(pool->pooledObjects.size(), 3u);
}

}  // namespace
}  // namespace roam::testing
