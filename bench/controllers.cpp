// The cost of driving: AI cars on the arcade controller and player-style cars on the car
// physics controller, all moving on rolling hills, measured per physics step (one frame of
// 0.02 s runs exactly one step).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/controllers/arcade_vehicle_controller.h"
#include "platform/controllers/car_physics_controller.h"
#include "platform/controllers/vehicle_kits.h"
#include "platform/scene/world.h"

namespace {

using namespace roam::platform;

// Turns each AI car's agent a little every frame, so the cars drive in wide circles.
class CirclingAgents : public Component {
  ROAM_COMPONENT(CirclingAgents)
 public:
  std::vector<Object*> agents;
  void OnFrame() override {
    for (Object* agent : agents) agent->transform.Rotate({0, 12 * world().DeltaTime(), 0});
  }
};

struct Fleet {
  World world;
  std::vector<Object*> cars;
};

// `arcade` AI cars and `physics` cars in a grid 30 m apart on hills, started and driving.
void Populate(Fleet& fleet, int arcade, int physics) {
  World& world = fleet.world;
  BuildTestHills(world, {}, 129, 4, 3);
  auto& circling = world.CreateObject("Agents").AddComponent<CirclingAgents>();
  const int total = arcade + physics;
  const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(total))));
  for (int i = 0; i < total; ++i) {
    const float x = (static_cast<float>(i % columns) - columns / 2.0f) * 30.0f;
    const float z = (static_cast<float>(i / columns) - columns / 2.0f) * 30.0f;
    const Vec3 at(x, 5, z);
    if (i < arcade) {
      Object& car = BuildTestArcadeCar(world, at);
      auto* controller = car.GetComponent<ArcadeVehicleController>();
      Object& agent = world.CreateObject("Agent");
      agent.transform.SetRotation(Quat::Euler(0, static_cast<float>(i * 37 % 360), 0));
      controller->AgentObject = &agent;
      controller->PlayerControl = true;
      controller->ThrottleInput = 0.6f;
      circling.agents.push_back(&agent);
      fleet.cars.push_back(&car);
    } else {
      fleet.cars.push_back(&BuildTestCar(world, at));
    }
  }
  // Every car physics car reads the same axes: half throttle, steering gently.
  world.input().SetAxisOverride("Vertical", 0.5f);
  world.input().SetAxisOverride("Horizontal", 0.3f);
  for (int i = 0; i < 100; ++i) world.Frame(0.02f);  // settle and get going
}

void RunSteps(benchmark::State& state, int arcade, int physics) {
  Fleet fleet;
  Populate(fleet, arcade, physics);
  for (auto _ : state) fleet.world.Frame(0.02f);
  state.SetItemsProcessed(state.iterations() * (arcade + physics));
  state.counters["vehicles"] = arcade + physics;
}

void BM_ArcadeAiCars(benchmark::State& state) {
  RunSteps(state, 50, 0);
}
BENCHMARK(BM_ArcadeAiCars)->Unit(benchmark::kMicrosecond);

void BM_CarPhysicsCars(benchmark::State& state) {
  RunSteps(state, 0, 50);
}
BENCHMARK(BM_CarPhysicsCars)->Unit(benchmark::kMicrosecond);

void BM_ArcadeAndCarPhysicsCars(benchmark::State& state) {
  RunSteps(state, 50, 50);
}
BENCHMARK(BM_ArcadeAndCarPhysicsCars)->Unit(benchmark::kMicrosecond);

}  // namespace
