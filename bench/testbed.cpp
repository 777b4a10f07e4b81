// The driving testbed run headless, frame after frame, as `roam run` plays it: how many
// times faster than real time the whole game loop goes.
#include <benchmark/benchmark.h>

#include "app/builtin_worlds.h"
#include "platform/scenario/world_catalog.h"
#include "platform/scene/world.h"

namespace {

using namespace roam::platform;

void BM_TestbedHeadlessFrame(benchmark::State& state) {
  roam::RegisterBuiltInWorlds();
  const WorldDefinition* testbed = WorldCatalog::Find("testbed");
  if (!testbed) {
    state.SkipWithError("no testbed world");
    return;
  }
  World world;
  world.SetScenes(testbed->scenes);
  world.LoadSceneNow(testbed->worldScene);
  for (int i = 0; i < 200; ++i) world.Frame(0.02f);  // parked vehicles settle
  for (auto _ : state) world.Frame(0.02f);
  state.counters["times_real_time"] = benchmark::Counter(
      0.02 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TestbedHeadlessFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
