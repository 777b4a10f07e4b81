#include "characters/npc.h"

#include <gtest/gtest.h>

#include "character_fixture.h"
#include "characters/model_npc.h"
#include "combat/weapon_manager.h"

namespace roam::testing {
namespace {

using namespace roam::platform;

class NPCWorld : public CharacterWorld {
 protected:
  void SetUp() override {
    CharacterWorld::SetUp();
    npcObject = &BuildNPCCharacter(world);
    npcObject->transform.SetPosition(Vec3(6, 1, 0));
    npc = npcObject->GetComponent<NPC>();
    npc->speed = 0;  // it stands until its behaviour sends it somewhere
  }
  NPC* npc = nullptr;
  Object* npcObject = nullptr;
};

// Running (twice the pace) is the fighters' and is shown with the officer's behaviour.
TEST_F(NPCWorld, AlwaysWalksForwardAtItsSpeed) {
  npc->speed = 3;
  Run(1);
  // The ground's drag takes its share of each step's velocity; averaged over some frames,
  // as the contacts make it vary a little from one to the next.
  float forward = 0;
  for (int i = 0; i < 10; ++i) {
    world.Frame(kDt);
    const RigidBody& body = *npcObject->GetComponent<RigidBody>();
    forward += body.Velocity().z * (1 + body.drag * kDt) / 10;
  }
  EXPECT_EQ(npc->V, 1);
  EXPECT_NEAR(forward, 3, 0.15f);
}

// A car of two colliders hits at 25 m/s: 125 health lost once, which kills from full.
TEST_F(NPCWorld, ImpactHurtsFiveTimesTheSpeedOncePerBody) {
  Run(0.3f);
  RigidBody& car = Slider(Vec3(6, 0.6f, 4), Vec3(0, 0, -25));
  Object& bumper = world.CreateObject("Bumper", &car.object());
  bumper.transform.SetLocalPosition(Vec3(0, 0.6f, 0));
  bumper.AddComponent<BoxCollider>().size = Vec3(1, 0.5f, 1);
  ASSERT_GT(RunUntil(1, [&] { return npc->IsRagdoll; }), 0);
  EXPECT_NEAR(npc->Health, 100 - 125, 0.5f);
}

TEST_F(NPCWorld, TheRagdollKeyTogglesEveryCharacterAtOnce) {
  Run(0.3f);
  PressKey("G");
  EXPECT_TRUE(player->IsRagdoll);
  EXPECT_TRUE(npc->IsRagdoll);
  Run(0.1f);
  // The NPC's root hovers 1.5 m over the ground under its hips, the player's 5 m.
  EXPECT_NEAR(npcObject->transform.Position().y, 1.5f, 0.1f);
  EXPECT_NEAR(playerObject->transform.Position().y, 5, 0.1f);
  PressKey("G");
  EXPECT_FALSE(player->IsRagdoll);
  EXPECT_FALSE(npc->IsRagdoll);
}

// Hips lost below the world bring the NPC back up at height 5 and end its ragdoll.
TEST_F(NPCWorld, HipsFallenOutOfTheWorldBringItBack) {
  Run(0.3f);
  auto* model = npcObject->GetComponentInChildren<ModelNPC>();
  PressKey("G");
  Run(0.1f);
  model->Hips->transform.SetPosition(Vec3(6, -20, 0));
  world.Frame(kDt);
  EXPECT_FALSE(npc->IsRagdoll);
  EXPECT_TRUE(model->Hips->GetComponent<RigidBody>()->isKinematic);
}

TEST_F(NPCWorld, ItsModelGoesWhenTheNPCIsGone) {
  Run(0.1f);
  auto* model = npcObject->GetComponentInChildren<ModelNPC>();
  PressKey("G");
  Run(0.1f);
  ASSERT_EQ(model->object().transform.Parent(), nullptr);
  Object& detached = model->object();
  const auto alive = detached.AliveToken();
  world.Remove(*npcObject);
  Run(0.1f);
  EXPECT_TRUE(alive.expired());
}

}  // namespace
}  // namespace roam::testing

namespace roam::testing {
namespace {

using namespace roam::platform;

// An NPC's model reports its own walking input even when seated, and leaves the armed
// layers as the controller has them.
TEST_F(NPCWorld, ItsModelReportsItsInputSeatedAndNeverWeighsTheArmedLayers) {
  auto* model = npcObject->GetComponentInChildren<ModelNPC>();
  // Fighting with its rifle, it shoots on from the seat.
  npc->WhichWeaponAttack = 2;
  npc->ShootTarget = &world.CreateObject("Target");
  Run(0.1f);
  npc->TheVehicle = &world.CreateObject("Car");
  world.Frame(kDt);
  EXPECT_TRUE(npc->InVehicle);
  EXPECT_EQ(model->object().Layer(), CharacterModel::kInVehicleLayer);
  EXPECT_EQ(model->Animator()->GetFloat("YInput"), 1);
  EXPECT_TRUE(model->Animator()->GetBool("Aim"));
  EXPECT_TRUE(model->Guns[2]->ActiveSelf());
  EXPECT_EQ(model->Animator()->GetLayerWeight(2), 0);
}

}  // namespace
}  // namespace roam::testing

#include "../vehicles/vehicle_fixture.h"
#include "characters/look.h"
#include "characters/npc_prefabs.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation_system.h"
#include "vehicles/vehicle_prefabs.h"

namespace roam {
namespace {

using namespace roam::platform;

// The player at the origin facing north (+z) on a flat ground with its walkable mesh, the
// game controller (its wanted level) and the NPCs a test adds.
class NPCBehaviour : public roam::testing::VehicleWorld {
 protected:
  void SetUp() override {
    Build();
    Frames(1);
    NavigationSystem& navigation = world().GetService<NavigationSystem>();
    NavMeshBuildSettings& settings = navigation.BuildSettings();
    settings.limitArea = true;
    settings.areaMin = Vec3(-90, 0, -90);
    settings.areaMax = Vec3(90, 0, 90);
    ASSERT_TRUE(navigation.Rebuild());
  }
  NPC& Add(Object& (*prefab)(World&, std::string), Vec3 feet, float yaw = 0) {
    Object& o = prefab(world(), "Walker");
    o.transform.SetPositionAndRotation(feet + Vec3(0, 1, 0), Quat::Euler(0, yaw, 0));
    return *o.GetComponent<NPC>();
  }
  // Waypoints at ground level.
  std::vector<Ref<Object>> Route(std::initializer_list<Vec3> points) {
    std::vector<Ref<Object>> route;
    for (const Vec3& p : points) {
      Object& w = world().CreateObject("Waypoint");
      w.transform.SetPosition(p);
      route.push_back(&w);
    }
    return route;
  }
  // The speed it walks at, across the ground: its velocity before the ground's drag took
  // its share in the step.
  static float Pace(const NPC& npc) {
    const auto* body = npc.object().GetComponent<RigidBody>();
    Vec3 v = body->Velocity();
    v.y = 0;
    return v.Magnitude() * (1 + body->drag * kDt);
  }
  static Vec3 Flat(Vec3 v) { return {v.x, 0, v.z}; }
  float ToPlayer(const NPC& npc) {
    return Distance(Flat(npc.transform().Position()), Flat(player->transform().Position()));
  }
  static WeaponManager& Weapons(const NPC& npc) {
    return *npc.object().GetComponent<WeaponManager>();
  }
  static const Object* Looking(const NPC& npc) {
    return npc.object().GetComponentInChildren<Look>()->Target.Get();
  }
  // Runs until `done` holds or `seconds` pass; returns the time taken, or -1.
  template <class Done>
  float RunUntil(Done done, float seconds) {
    const int frames = static_cast<int>(seconds / kDt + 0.5f);
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      if (done()) return static_cast<float>(i + 1) * kDt;
    }
    return -1;
  }
  // How straight it heads for a point: 1 straight at it.
  static float Heading(const NPC& npc, Vec3 goal) {
    const Vec3 v = Flat(npc.object().GetComponent<RigidBody>()->Velocity());
    const Vec3 to = Flat(goal - npc.transform().Position());
    return Dot(v.Normalized(), to.Normalized());
  }
};

// Far from the player a walker ragdolls and goes 2 s later; a rider measures from its
// vehicle, beyond 350 m (above the spawners' 100–200 m band and their 300 m retirement),
// or 1000 m in its first 2 s.
TEST_F(NPCBehaviour, DespawnDistancesOnFootAndRiding) {
  struct Case {
    const char* what;
    float walkerDist;   // the NPC's own distance from the player
    float vehicleDist;  // its vehicle's, 0 on foot
    float despawnAt;    // s after it starts; -1: not within 4 s
  };
  const Case cases[] = {
      {"on foot at 49 m", 49, 0, -1},
      {"on foot at 51 m", 51, 0, 0.04f},
      {"riding, its car at 900 m: after its first 2 s", 5, 900, 2},
      {"riding at 340 m", 5, 340, -1},
      {"riding at 360 m, though it stands by the player", 5, 360, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Facing the player and walking at it.
    NPC& npc = Add(BuildPedestrian, Vec3(0, 0, c.walkerDist), 180);
    npc.Destinations = Route({Vec3::Zero()});
    if (c.vehicleDist > 0) {
      npc.TheVehicle = &world().CreateObject("Ride");
      npc.TheVehicle->transform.SetPosition(Vec3(c.vehicleDist, 0, 0));
    }
    const Ref<Object> handle = &npc.object();
    const float despawned = RunUntil([&] { return npc.IsDead; }, 4);
    if (c.despawnAt < 0) {
      EXPECT_EQ(despawned, -1);
      world().Remove(npc.object());
      Frames(1);
      continue;
    }
    EXPECT_NEAR(despawned, c.despawnAt, 0.05f);
    EXPECT_TRUE(npc.IsRagdoll);
    Run(1.9f);
    EXPECT_TRUE(handle) << "removed only 2 s after despawning";
    Run(0.2f);
    EXPECT_FALSE(handle);
  }
}

// A pedestrian walks its route at 3 m/s with no gun out, whatever the wanted level.
TEST_F(NPCBehaviour, APedestrianWalksItsRouteUnarmed) {
  Manager().WantedStars = 1;
  NPC& walker = Add(BuildPedestrian, Vec3(-20, 0, 20), 90);
  walker.Destinations = Route({Vec3(20, 0, 20), Vec3(20, 0, -20)});
  Run(1.5f);
  EXPECT_FALSE(walker.IsAttacking);
  EXPECT_EQ(Weapons(walker).WhichWeapon, 0);
  EXPECT_NEAR(Pace(walker), 3, 0.2f);
  ASSERT_GT(RunUntil([&] { return walker.WhichDest == 1; }, 20), 0);
  EXPECT_LT(Distance(Flat(walker.transform().Position()), Vec3(20, 0, 20)), 5.5f);
}

TEST_F(NPCBehaviour, AnOfficerFightsOnlyWhileThePlayerIsWanted) {
  player->Health = 1e6f;  // its rounds would kill the player, which ends the wanted level
  NPC& cop = Add(BuildOfficer, Vec3(-10, 0, 30), 90);
  cop.Destinations = Route({Vec3(30, 0, 30), Vec3(-30, 0, 30)});
  Run(1);
  EXPECT_FALSE(cop.IsAttacking);
  EXPECT_EQ(Weapons(cop).WhichWeapon, 0);
  EXPECT_EQ(Looking(cop), cop.NullTarget.Get());

  Manager().WantedStars = 1;
  Run(1);
  EXPECT_TRUE(cop.IsAttacking);
  EXPECT_EQ(cop.ShootTarget.Get(), &player->object());
  EXPECT_EQ(Weapons(cop).WhichWeapon, cop.WhichWeaponAttack);
  EXPECT_TRUE(Weapons(cop).IsShooting);
  EXPECT_TRUE(cop.IsRunning);
  EXPECT_NEAR(Pace(cop), 6, 0.3f) << "running at its walking speed of 3";
  EXPECT_GT(Heading(cop, player->transform().Position()), 0.9f);

  // Within 10 m it stands, looks at the player and shoots on.
  ASSERT_GT(RunUntil([&] { return ToPlayer(cop) < 10.5f && Pace(cop) < 0.05f; }, 15), 0);
  Run(1);
  EXPECT_GT(ToPlayer(cop), 8.5f);
  EXPECT_LT(ToPlayer(cop), 10.5f);
  EXPECT_LT(Pace(cop), 0.05f);
  EXPECT_FALSE(cop.IsRunning);
  EXPECT_EQ(Looking(cop), &player->object());
  EXPECT_TRUE(Weapons(cop).IsShooting);
  EXPECT_LT(player->Health, 1e6f) << "its rounds reach the player";

  // The wanted level gone, it puts the gun away and goes back to its route.
  Manager().WantedStars = 0;
  Run(1);
  EXPECT_FALSE(cop.IsAttacking);
  EXPECT_FALSE(cop.ShootTarget);
  EXPECT_EQ(Weapons(cop).WhichWeapon, 0);
  EXPECT_FALSE(Weapons(cop).IsShooting);
  EXPECT_EQ(Looking(cop), cop.NullTarget.Get());
  Run(1);
  EXPECT_NEAR(Pace(cop), 3, 0.2f);
  EXPECT_GT(Heading(cop, cop.Destinations[cop.WhichDest]->transform.Position()), 0.8f);
}

// Driving, an officer has its car chase the player and shoots from the seat; within 10 m
// of the player it gets out and fights on foot, and once the player is no longer wanted it
// goes back to its car and drives on.
TEST_F(NPCBehaviour, AnOfficerAtTheWheelChasesGetsOutCloseAndDrivesOnWhenTheFightIsOver) {
  player->Health = 1e6f;  // its rounds would kill the player, which ends the wanted level
  Object& car = BuildArcadeCar(world(), "CopCar", {0, 0.6f, 40});
  car.transform.SetRotation(Quat::Euler(0, 180, 0));
  NPC& cop = Add(BuildOfficer, Vec3(-3, 0, 40));
  VehicleManagerOld& seats = *car.GetComponent<VehicleManagerOld>();
  seats.Destinations = Route({Vec3(0, 0, 80), Vec3(60, 0, 80)});
  seats.AIDriver = &cop;
  Run(0.5f);
  ASSERT_EQ(cop.TheVehicle.Get(), &car);
  EXPECT_FALSE(seats.ChaseCar);

  Manager().WantedStars = 1;
  Frames(1);
  EXPECT_TRUE(seats.ChaseCar);
  EXPECT_EQ(seats.ChaseTarget.Get(), &player->object());
  EXPECT_EQ(Weapons(cop).WhichWeapon, cop.WhichWeaponAttack);
  EXPECT_TRUE(Weapons(cop).IsShooting);

  ASSERT_GT(RunUntil([&] { return !cop.TheVehicle; }, 20), 0);
  EXPECT_LT(seats.Dist, 10);
  Frames(1);
  EXPECT_FALSE(cop.ShouldReturnToVehicle) << "it fights on foot";
  EXPECT_TRUE(cop.IsAttacking);
  EXPECT_TRUE(Weapons(cop).IsShooting);

  // The fight carries it away from its car.
  player->transform().SetPosition(Vec3(-30, 1, -30));
  cop.transform().SetPosition(Vec3(-20, 1, -15));
  Run(1);
  EXPECT_FALSE(cop.TheVehicle);
  EXPECT_FALSE(cop.ShouldReturnToVehicle);
  EXPECT_GT(Distance(cop.transform().Position(), seats.LeftDoor->transform.Position()), 8);

  // The fight over, it walks back to its car and drives on along the car's route.
  const auto toDoor = [&] {
    return Distance(cop.transform().Position(), seats.LeftDoor->transform.Position());
  };
  Manager().WantedStars = 0;
  const float away = toDoor();
  Run(4);  // it turns round first
  EXPECT_TRUE(cop.ShouldReturnToVehicle);
  EXPECT_LT(toDoor(), away - 2) << "on its way back";
  // Wanted again on the way, it fights instead.
  Manager().WantedStars = 1;
  Run(0.5f);
  EXPECT_FALSE(cop.ShouldReturnToVehicle);
  EXPECT_TRUE(cop.IsAttacking);
  Manager().WantedStars = 0;
  ASSERT_GT(RunUntil([&] { return cop.TheVehicle.Get() == &car; }, 20), 0);
  EXPECT_EQ(seats.AIDriver.Get(), &cop);
  EXPECT_FALSE(cop.IsAttacking);
  const Vec3 boarded = car.transform.Position();
  Run(2);
  EXPECT_EQ(cop.TheVehicle.Get(), &car) << "it stays at the wheel";
  EXPECT_FALSE(seats.ChaseCar);
  EXPECT_GT(Distance(car.transform.Position(), boarded), 5) << "and drives on";
}

// Behind the player the companion catches up at 6 m/s (its speed, not running) and stops
// within 2 m of the player's HandTarget; it neither despawns far away nor gives up at no
// health.
TEST_F(NPCBehaviour, TheCompanionCatchesUpAndStopsBesideThePlayer) {
  struct Case {
    float behind;
    float health;
  };
  for (const Case c : {Case{15, 100}, Case{15, 0}, Case{60, 0}}) {
    SCOPED_TRACE(::testing::Message() << c.behind << " m behind, health " << c.health);
    NPC& companion = Add(BuildCompanion, Vec3(0, 0, -c.behind));
    player->TheCompanion = &companion;
    companion.Health = c.health;
    Run(0.6f);
    EXPECT_EQ(companion.speed, 6);
    EXPECT_FALSE(companion.IsRunning);
    EXPECT_NEAR(Pace(companion), 6, 0.3f);
    ASSERT_GT(RunUntil([&] { return Pace(companion) < 0.05f; }, 20), 0);
    const Vec3 hand = player->HandTarget->transform.Position();
    EXPECT_LT(Distance(Flat(companion.transform().Position()), Flat(hand)), 2.05f);
    Run(1);
    EXPECT_LT(Pace(companion), 0.05f);
    EXPECT_FALSE(companion.IsDead);
    EXPECT_FALSE(companion.IsRagdoll);
    world().Remove(companion.object());
    Frames(1);
  }
}

TEST_F(NPCBehaviour, RoutesWrapAtTheirEndsEitherWay) {
  struct Case {
    bool reverse;
    int from;
    int next;
  };
  for (const Case c : {Case{false, 0, 1}, Case{false, 2, 0}, Case{true, 0, 2}, Case{true, 2, 1}}) {
    SCOPED_TRACE(::testing::Message() << (c.reverse ? "reverse from " : "from ") << c.from);
    const std::vector<Ref<Object>> route =
        Route({Vec3(-20, 0, 20), Vec3(0, 0, 20), Vec3(20, 0, 20)});
    NPC& walker = Add(BuildPedestrian, route[c.from]->transform.Position());
    walker.Destinations = route;
    walker.IsReverse = c.reverse;
    walker.WhichDest = c.from;
    Frames(1);
    EXPECT_EQ(walker.WhichDest, c.next);
    Frames(1);
    EXPECT_EQ(walker.WhichDest, c.next) << "the next waypoint is 20 m on";
    world().Remove(walker.object());
    Frames(1);
  }
}

TEST_F(NPCBehaviour, AZombieWalksAtThePlayerAndShootsOnlyAtATargetItIsGiven) {
  Manager().WantedStars = 1;
  NPC& zombie = Add(BuildZombie, Vec3(25, 0, 25), -90);
  Run(2);
  EXPECT_NEAR(Pace(zombie), 3, 0.2f);
  EXPECT_GT(Heading(zombie, player->transform().Position()), 0.9f);
  EXPECT_EQ(Weapons(zombie).WhichWeapon, 0);
  EXPECT_FALSE(Weapons(zombie).IsShooting);
  zombie.ShootTarget = &world().CreateObject("Target");
  Frames(2);
  EXPECT_TRUE(Weapons(zombie).IsShooting);
  EXPECT_EQ(Weapons(zombie).WhichWeapon, zombie.WhichWeaponAttack);
}

}  // namespace
}  // namespace roam
