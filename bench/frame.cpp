// The cost of the frame itself: many live components that do nothing.
#include <benchmark/benchmark.h>

#include "platform/scene/world.h"

namespace {

using namespace roam::platform;

class Idle : public Component {
  ROAM_COMPONENT(Idle)
};

void BM_FrameWithIdleComponents(benchmark::State& state) {
  World world;
  const auto count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) world.CreateObject("idle").AddComponent<Idle>();
  world.Frame(0.02f);  // start them
  for (auto _ : state) world.Frame(0.02f);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithIdleComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FrameWithIdleComponentsInHierarchy(benchmark::State& state) {
  // Ten objects deep, so liveness checks that walk parents would show here.
  World world;
  for (int i = 0; i < 1000; ++i) {
    Object* parent = nullptr;
    for (int depth = 0; depth < 10; ++depth) {
      Object& o = world.CreateObject("node", parent);
      o.AddComponent<Idle>();
      parent = &o;
    }
  }
  world.Frame(0.02f);
  for (auto _ : state) world.Frame(0.02f);
}
BENCHMARK(BM_FrameWithIdleComponentsInHierarchy)->Unit(benchmark::kMicrosecond);

}  // namespace
