// The demo world crowded: 120 walkers on loops round the player's start (all within the
// 50 m beyond which a walker goes), 20 rounds in flight, and, for the second figure, 60 AI
// traffic cars with their drivers on the ring road. The cost of one 1/60 s frame, headless.
//
//   taskset -c 0 build/release/bench/bench_npc_crowd    (one core)

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "characters/npc.h"
#include "characters/npc_prefabs.h"
#include "combat/bullet.h"
#include "combat/object_pool_script.h"
#include "platform/engine.h"
#include "platform/math/mathf.h"
#include "platform/navigation/navigation_system.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/world.h"
#include "vehicles/vehicle_manager_old.h"
#include "vehicles/vehicle_prefabs.h"
#include "worlds/demo/demo_layout.h"
#include "worlds/demo/demo_world.h"

namespace {

using namespace roam;
using namespace roam::platform;

constexpr float kFrame = 1.0f / 60;
constexpr int kWalkers = 120;
constexpr int kRings = 6;
constexpr float kRoundLife = 2;  // s a round flies before it is retired

// Rings of eight waypoints round the start, 8 to 38 m out, with their walkers spread
// round them, every other ring walked the other way.
void AddWalkers(World& world) {
  const Vec3 centre = demo::kPlayerStart;
  for (int ring = 0; ring < kRings; ++ring) {
    const float radius = 8 + 6.0f * static_cast<float>(ring);
    Object& route = world.CreateObject("BenchRing" + std::to_string(ring));
    std::vector<Ref<Object>> waypoints;
    for (int i = 0; i < 8; ++i) {
      const float a = static_cast<float>(i) * 45 * kDeg2Rad;
      Object& w = world.CreateObject("Waypoint" + std::to_string(i), &route);
      w.transform.SetPosition(centre + Vec3(std::sin(a), 0, std::cos(a)) * radius);
      waypoints.push_back(&w);
    }
    const int perRing = kWalkers / kRings;
    for (int k = 0; k < perRing; ++k) {
      const float a = (static_cast<float>(k) + 0.5f) * 360.0f / perRing * kDeg2Rad;
      Object& o = BuildPedestrian(world, "BenchWalker");
      o.transform.SetPosition(centre + Vec3(std::sin(a), 0, std::cos(a)) * radius + Vec3(0, 1, 0));
      NPC& npc = *o.GetComponent<NPC>();
      npc.Destinations = waypoints;
      npc.IsReverse = ring % 2 == 1;
      npc.WhichDest = (k * 8 / perRing + 1) % 8;
    }
  }
}

// Cars spread along the ring road's two lanes, each with its driver seated by the car.
void AddTraffic(World& world, int cars) {
  const char* lanes[] = {"RingRoadInnerLane", "RingRoadOuterLane"};
  for (int i = 0; i < cars; ++i) {
    const Object* lane = world.FindAny(lanes[i % 2]);
    if (!lane) return;
    const auto& points = lane->transform.Children();
    const std::size_t at = static_cast<std::size_t>(i / 2) * points.size() * 2 / cars;
    const Vec3 from = points[at % points.size()]->transform.Position();
    const Vec3 to = points[(at + 1) % points.size()]->transform.Position();
    Object& car = BuildTrafficCar(world, Color(0.6f, 0.2f, 0.2f));
    car.transform.SetPositionAndRotation(from + Vec3(0, 0.5f, 0), Quat::LookRotation(to - from));
    auto& manager = *car.GetComponent<VehicleManagerOld>();
    for (Object* p : points) manager.Destinations.push_back(p);
    manager.WhichDest = static_cast<int>((at + 1) % points.size());
    manager.ReverseDest = i % 2 == 1;
    Object& driver = BuildPedestrian(world, "BenchDriver");
    driver.transform.SetPosition(from + Vec3(0, 3, 0));
    manager.AIDriver = driver.GetComponent<NPC>();
  }
}

// Keeps about `count` rounds from the pool in flight, high over the sea so they hit nobody.
class RoundsInFlight {
 public:
  RoundsInFlight(World& world, int count) : count_(count) {
    Object* pool = world.FindWithTag("BulletPool");
    pool_ = pool ? pool->GetComponent<ObjectPoolScript>() : nullptr;
  }
  void Frame(World& world) {
    if (!pool_ || count_ == 0) return;
    const double interval = kRoundLife / count_;
    while (world.Time() >= next_) {
      next_ += interval;
      Object* round = pool_->GetPooledObject();
      if (!round) return;
      round->SetActive(true);
      round->transform.SetPosition(Vec3(400, 50, static_cast<float>(fired_++ % 40) * 10 - 200));
      if (auto* bullet = round->GetComponent<Bullet>()) bullet->ResetTimestamp();
      if (auto* body = round->GetComponent<RigidBody>()) body->SetVelocity(Vec3(150, 60, 0));
    }
  }

 private:
  ObjectPoolScript* pool_ = nullptr;
  int count_;
  double next_ = 0;
  int fired_ = 0;
};

std::unique_ptr<World> CrowdedDemoWorld(int cars) {
  auto world = std::make_unique<World>();
  InstallEngineServices(*world);
  const WorldDefinition definition = DemoWorld();
  world->SetScenes(definition.scenes);
  world->LoadSceneNow(definition.worldScene);
  world->Frame(kFrame);
  world->GetService<NavigationSystem>().FinishBuild();
  AddWalkers(*world);
  AddTraffic(*world, cars);
  return world;
}

void BM_CrowdedDemoFrame(benchmark::State& state) {
  auto world = CrowdedDemoWorld(static_cast<int>(state.range(0)));
  RoundsInFlight rounds(*world, static_cast<int>(state.range(1)));
  for (int i = 0; i < 180; ++i) {
    rounds.Frame(*world);
    world->Frame(kFrame);
  }
  for (auto _ : state) {
    rounds.Frame(*world);
    world->Frame(kFrame);
  }
  state.counters["walkers"] = static_cast<double>(world->FindComponents<NPC>().size());
  int flying = 0;
  for (const Bullet* b : world->FindComponents<Bullet>()) flying += b->object().ActiveSelf();
  state.counters["rounds"] = flying;
}
// Arguments: AI cars, rounds in flight.
BENCHMARK(BM_CrowdedDemoFrame)
    ->Args({0, 0})
    ->Args({0, 20})
    ->Args({60, 20})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
