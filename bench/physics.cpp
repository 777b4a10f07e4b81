// Physics costs at the game's 0.02 s step: a pile of crates settling on terrain, a burst of
// ray casts, and a crowd of four-wheel vehicles driving over hills.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/physics/box_collider.h"
#include "platform/physics/height_field_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"
#include "platform/scene/world.h"

namespace roam::platform {
namespace {

constexpr int kGrid = 129;     // samples per side
constexpr float kCell = 2.0f;  // 256 m × 256 m of rolling hills
constexpr float kHalf = 0.5f * (kGrid - 1) * kCell;

float HillHeight(float x, float z) {
  return 1.5f * std::sin(x * 0.05f) * std::cos(z * 0.04f);
}

void BuildTerrain(World& world) {
  Object& terrain = world.CreateObject("Terrain");
  terrain.transform.SetPosition(Vec3(-kHalf, 0, -kHalf));
  auto& field = terrain.AddComponent<HeightFieldCollider>();
  field.cellSize = kCell;
  std::vector<float> heights(static_cast<std::size_t>(kGrid * kGrid));
  for (int j = 0; j < kGrid; ++j) {
    for (int i = 0; i < kGrid; ++i) {
      heights[static_cast<std::size_t>(j * kGrid + i)] =
          HillHeight(static_cast<float>(i) * kCell - kHalf, static_cast<float>(j) * kCell - kHalf);
    }
  }
  field.SetHeights(kGrid, kGrid, std::move(heights));
}

struct Crates {
  std::unique_ptr<World> world = std::make_unique<World>();
  std::vector<RigidBody*> boxes;

  Crates() {
    BuildTerrain(*world);
    for (int i = 0; i < 200; ++i) {
      Object& o = world->CreateObject("Crate");
      o.AddComponent<BoxCollider>();
      boxes.push_back(&o.AddComponent<RigidBody>());
      boxes.back()->mass = 20;
    }
    Drop();
  }
  // Spread over a 40 m square, a metre or two above the ground, tumbling a little.
  void Drop() {
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      const float x = static_cast<float>(i % 20) * 2.0f - 20;
      const float z = static_cast<float>(i / 20) * 4.0f - 20;
      boxes[i]->transform().SetPosition(Vec3(x, HillHeight(x, z) + 1.5f, z));
      boxes[i]->transform().SetEulerAngles(Vec3(5.0f * static_cast<float>(i % 7), 0, 3));
      boxes[i]->SetVelocity(Vec3());
      boxes[i]->SetAngularVelocity(Vec3());
    }
  }
};

// One physics step of 200 crates that have come to rest (asleep) on the height field.
void BM_Step200CratesResting(benchmark::State& state) {
  Crates crates;
  for (int i = 0; i < 400; ++i) crates.world->Frame(0.02f);
  for (auto _ : state) crates.world->Frame(0.02f);
}
BENCHMARK(BM_Step200CratesResting)->Unit(benchmark::kMicrosecond);

// One physics step while the 200 crates land and settle (all awake, many new contacts).
void BM_Step200CratesSettling(benchmark::State& state) {
  Crates crates;
  int steps = 0;
  for (auto _ : state) {
    if (steps++ % 100 == 0) {
      state.PauseTiming();
      crates.Drop();
      crates.world->Frame(0.02f);
      state.ResumeTiming();
    }
    crates.world->Frame(0.02f);
  }
}
BENCHMARK(BM_Step200CratesSettling)->Unit(benchmark::kMicrosecond);

// 1000 ray casts straight down onto the terrain and crates.
void BM_1000RayCasts(benchmark::State& state) {
  Crates crates;
  for (int i = 0; i < 200; ++i) crates.world->Frame(0.02f);
  PhysicsWorld& physics = PhysicsWorld::Of(*crates.world);
  std::vector<Vec3> origins;
  for (int i = 0; i < 1000; ++i) {
    origins.push_back(
        Vec3(static_cast<float>((i * 37) % 100) - 50, 20, static_cast<float>((i * 61) % 100) - 50));
  }
  int hits = 0;
  for (auto _ : state) {
    RaycastHit hit;
    for (const Vec3& o : origins) hits += physics.Raycast(o, Vec3::Down(), hit, 100) ? 1 : 0;
  }
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_1000RayCasts)->Unit(benchmark::kMicrosecond);

struct Fleet {
  std::unique_ptr<World> world = std::make_unique<World>();
  std::vector<RigidBody*> cars;
  std::vector<WheelCollider*> wheels;

  Fleet() {
    BuildTerrain(*world);
    const Vec3 places[] = {{-0.8f, 0, 1.4f}, {0.8f, 0, 1.4f}, {-0.8f, 0, -1.4f}, {0.8f, 0, -1.4f}};
    for (int c = 0; c < 50; ++c) {
      Object& root = world->CreateObject("Car");
      root.AddComponent<BoxCollider>().size = Vec3(1.8f, 0.5f, 4);
      RigidBody& body = root.AddComponent<RigidBody>();
      body.mass = 1500;
      cars.push_back(&body);
      for (int w = 0; w < 4; ++w) {
        Object& wheelObject = world->CreateObject("Wheel", &root);
        wheelObject.transform.SetLocalPosition(places[w]);
        auto& wheel = wheelObject.AddComponent<WheelCollider>();
        wheel.radius = 0.35f;
        wheel.suspensionDistance = 0.3f;
        wheel.motorTorque = 300;
        if (w < 2) wheel.steerAngle = 8.0f * static_cast<float>(c % 5 - 2);
        wheels.push_back(&wheel);
      }
    }
    Place();
  }
  // Ten columns of five, 12 m apart, facing the same way.
  void Place() {
    for (std::size_t c = 0; c < cars.size(); ++c) {
      const float x = static_cast<float>(c % 10) * 12.0f - 60;
      const float z = static_cast<float>(c / 10) * 12.0f - 60;
      cars[c]->transform().SetPosition(Vec3(x, HillHeight(x, z) + 0.8f, z));
      cars[c]->transform().SetRotation(Quat::Identity());
      cars[c]->SetVelocity(Vec3());
      cars[c]->SetAngularVelocity(Vec3());
    }
  }
};

// One physics step of 50 four-wheel vehicles driving over the hills.
void BM_Step50VehiclesDriving(benchmark::State& state) {
  Fleet fleet;
  for (int i = 0; i < 50; ++i) fleet.world->Frame(0.02f);
  int steps = 0;
  for (auto _ : state) {
    if (++steps % 500 == 0) {
      state.PauseTiming();
      fleet.Place();
      state.ResumeTiming();
    }
    fleet.world->Frame(0.02f);
  }
  float speed = 0;
  for (RigidBody* car : fleet.cars) speed += car->Velocity().Magnitude();
  state.counters["mean_speed"] = speed / static_cast<float>(fleet.cars.size());
}
BENCHMARK(BM_Step50VehiclesDriving)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace roam::platform
