// The demo world: how long it takes to load (the scene and its navigation mesh, ready for
// the first frame), how fast it runs headless at a fixed frame delta, and what AI traffic
// adds to a frame.
//
//   taskset -c 0 build/release/bench/bench_demo_world    (one core)

#include "worlds/demo/demo_world.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "characters/character_prefabs.h"
#include "characters/npc.h"
#include "combat/car_spawner.h"
#include "platform/engine.h"
#include "platform/math/mathf.h"
#include "platform/navigation/navigation_system.h"
#include "platform/scene/world.h"
#include "vehicles/vehicle_manager_old.h"
#include "vehicles/vehicle_prefabs.h"

namespace {

using namespace roam::platform;

constexpr float kFrame = 1.0f / 60;

// The world scene as the game loads it, up to its first frame with the navigation mesh in
// place (built on the job pool meanwhile).
std::unique_ptr<World> LoadDemoWorld() {
  auto world = std::make_unique<World>();
  InstallEngineServices(*world);
  const WorldDefinition definition = roam::DemoWorld();
  world->SetScenes(definition.scenes);
  world->LoadSceneNow(definition.worldScene);
  world->Frame(kFrame);
  NavigationSystem& navigation = world->GetService<NavigationSystem>();
  navigation.FinishBuild();
  benchmark::DoNotOptimize(navigation.HasMesh());
  return world;
}

void BM_DemoWorldLoad(benchmark::State& state) {
  for (auto _ : state) {
    auto world = LoadDemoWorld();
    state.PauseTiming();  // tearing the world down is not part of loading it
    world.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DemoWorldLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

// One second of game time per iteration, after the world has settled; "x real time" is
// game seconds per wall second.
void BM_DemoWorldSecondHeadless(benchmark::State& state) {
  auto world = LoadDemoWorld();
  for (int i = 0; i < 180; ++i) world->Frame(kFrame);
  for (auto _ : state) {
    for (int i = 0; i < 60; ++i) world->Frame(kFrame);
  }
  state.counters["x real time"] =
      benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_DemoWorldSecondHeadless)->Unit(benchmark::kMillisecond)->UseRealTime();

// `count` traffic cars driving round the ring road, half on each lane, evenly spread and
// each with its driver at the wheel; the spawners are stopped so the number holds.
void PlaceTraffic(World& world, int count) {
  for (roam::CarSpawner* spawner : world.FindComponents<roam::CarSpawner>())
    spawner->SetEnabled(false);
  struct Lane {
    const char* route;
    bool downward;
  };
  for (const Lane lane : {Lane{"RingRoadInnerLane", false}, Lane{"RingRoadOuterLane", true}}) {
    std::vector<Ref<Object>> route;
    for (Object* waypoint : world.Find(lane.route)->transform.Children())
      route.emplace_back(waypoint);
    const int n = static_cast<int>(route.size());
    const int cars = count / 2;
    for (int i = 0; i < cars; ++i) {
      const int at = i * n / cars;
      const int next = lane.downward ? (at + n - 1) % n : (at + 1) % n;
      const Vec3 from = route[static_cast<std::size_t>(at)]->transform.Position();
      const Vec3 to = route[static_cast<std::size_t>(next)]->transform.Position();
      const float yaw = std::atan2(to.x - from.x, to.z - from.z) * kRad2Deg;
      Object& car = roam::BuildTrafficCar(world, Color(0.7f, 0.2f, 0.2f));
      car.transform.SetPositionAndRotation(from + Vec3(0, 0.45f, 0), Quat::Euler(0, yaw, 0));
      auto& seats = *car.GetComponent<roam::VehicleManagerOld>();
      seats.Destinations = route;
      seats.ReverseDest = lane.downward;
      seats.WhichDest = next;
      auto& driver = *roam::BuildNPCCharacter(world).GetComponent<roam::NPC>();
      driver.AICar = &car;
      driver.PrevCar = &car;
      driver.TheVehicle = &car;
      seats.AIDriver = &driver;
    }
  }
}

// One frame at 60 per second with `range(0)` AI cars under way (after 3 s of driving).
// Most of an AI car's cost is its driver's body, not the car: a car alone adds about
// 40 µs a frame (its wheels and body, the agent's re-planning, three front rays), its
// seated driver several times that in the physics (the root's trigger capsule, the held
// ragdoll bones) and the animation.
void BM_DemoWorldFrameWithAiCars(benchmark::State& state) {
  auto world = LoadDemoWorld();
  PlaceTraffic(*world, static_cast<int>(state.range(0)));
  for (int i = 0; i < 180; ++i) world->Frame(kFrame);
  for (auto _ : state) world->Frame(kFrame);
  int moving = 0;
  for (const roam::VehicleManagerOld* car : world->FindComponents<roam::VehicleManagerOld>())
    moving += car->IsAi && car->BodySpeed > 5 ? 1 : 0;
  state.counters["AI cars over 5 m/s"] = moving;
}
BENCHMARK(BM_DemoWorldFrameWithAiCars)
    ->Arg(0)
    ->Arg(60)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

}  // namespace
