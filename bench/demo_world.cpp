// The demo world: how long it takes to load (the scene and its navigation mesh, ready for
// the first frame), and how fast it runs headless at a fixed frame delta.
//
//   taskset -c 0 build/release/bench/bench_demo_world    (one core)

#include "worlds/demo/demo_world.h"

#include <benchmark/benchmark.h>

#include <memory>

#include "platform/engine.h"
#include "platform/navigation/navigation_system.h"
#include "platform/scene/world.h"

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

}  // namespace
