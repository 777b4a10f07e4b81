// Physics costs at the game's 0.02 s step: a pile of crates settling on terrain, a burst of
// ray casts, a crowd of four-wheel vehicles driving over hills, and what things that do not
// move cost (static boxes, sleeping bodies against plain Bullet, a parked vehicle).

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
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

// A step with N static boxes nobody moves, scattered 3 m apart round a box that slides
// on the ground (so the step has one body awake): the statics should add next to nothing.
void BM_StepWithUnmovedStaticBoxes(benchmark::State& state) {
  World world;
  Object& ground = world.CreateObject("Ground");
  ground.transform.SetPosition(Vec3(0, -0.5f, 0));
  ground.AddComponent<BoxCollider>().size = Vec3(1000, 1, 1000);
  const auto count = static_cast<int>(state.range(0));
  const int side = std::max(1, static_cast<int>(std::sqrt(static_cast<float>(count))));
  for (int i = 0; i < count; ++i) {
    Object& o = world.CreateObject("Post");
    o.transform.SetPosition(Vec3(static_cast<float>(i % side) * 3.0f - 1.5f * side, 0.5f,
                                 static_cast<float>(i / side) * 3.0f + 5));
    o.AddComponent<BoxCollider>().size = Vec3(1, 1, 1);
  }
  Object& slider = world.CreateObject("Slider");
  slider.transform.SetPosition(Vec3(0, 0.5f, -10));
  slider.AddComponent<BoxCollider>();
  RigidBody& body = slider.AddComponent<RigidBody>();
  world.Frame(0.02f);
  int steps = 0;
  for (auto _ : state) {
    if (steps++ % 50 == 0) body.SetVelocity(Vec3(3, 0, 0));  // kept awake, kept near
    world.Frame(0.02f);
  }
}
BENCHMARK(BM_StepWithUnmovedStaticBoxes)
    ->Arg(0)
    ->Arg(1000)
    ->Arg(20000)
    ->Unit(benchmark::kMicrosecond);

// A plain Bullet world under gravity, to measure ours against.
struct PlainBulletWorld {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &configuration};
  PlainBulletWorld() { dynamics.setGravity(btVector3(0, -9.81f, 0)); }
};

// The same in plain Bullet: static boxes as collision objects of its own world, which its
// step goes through every time.
void BM_StepWithUnmovedStaticBoxesPlainBullet(benchmark::State& state) {
  PlainBulletWorld plain;
  btDiscreteDynamicsWorld& dynamics = plain.dynamics;
  dynamics.setForceUpdateAllAabbs(false);
  btBoxShape groundShape(btVector3(500, 0.5f, 500));
  btCollisionObject ground;
  ground.setCollisionShape(&groundShape);
  ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
  dynamics.addCollisionObject(&ground);
  btBoxShape postShape(btVector3(0.5f, 0.5f, 0.5f));
  const auto count = static_cast<int>(state.range(0));
  const int side = std::max(1, static_cast<int>(std::sqrt(static_cast<float>(count))));
  std::vector<std::unique_ptr<btCollisionObject>> posts;
  for (int i = 0; i < count; ++i) {
    auto post = std::make_unique<btCollisionObject>();
    post->setCollisionShape(&postShape);
    post->setWorldTransform(
        btTransform(btQuaternion::getIdentity(),
                    btVector3(static_cast<float>(i % side) * 3.0f - 1.5f * static_cast<float>(side),
                              0.5f, static_cast<float>(i / side) * 3.0f + 5)));
    dynamics.addCollisionObject(post.get());
    posts.push_back(std::move(post));
  }
  btBoxShape boxShape(btVector3(0.5f, 0.5f, 0.5f));
  btVector3 inertia;
  boxShape.calculateLocalInertia(1, inertia);
  btRigidBody slider(1, nullptr, &boxShape, inertia);
  slider.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.5f, -10)));
  dynamics.addRigidBody(&slider);
  int steps = 0;
  for (auto _ : state) {
    if (steps++ % 50 == 0) {
      slider.setLinearVelocity(btVector3(3, 0, 0));
      slider.activate(true);
    }
    dynamics.stepSimulation(0.02f, 1, 0.02f);
  }
  dynamics.removeRigidBody(&slider);
  for (const auto& post : posts) dynamics.removeCollisionObject(post.get());
  dynamics.removeCollisionObject(&ground);
}
BENCHMARK(BM_StepWithUnmovedStaticBoxesPlainBullet)
    ->Arg(0)
    ->Arg(20000)
    ->Unit(benchmark::kMicrosecond);

constexpr int kSleepers = 200;

Vec3 SleeperPlace(int i) {
  return Vec3(static_cast<float>(i % 20) * 2.0f - 20, 0.5f, static_cast<float>(i / 20) * 2.0f);
}

// 200 boxes asleep on a flat box ground, one step each; the plain Bullet world below does
// the same.
void BM_Step200SleepingBoxes(benchmark::State& state) {
  World world;
  Object& ground = world.CreateObject("Ground");
  ground.transform.SetPosition(Vec3(0, -0.5f, 0));
  ground.AddComponent<BoxCollider>().size = Vec3(200, 1, 200);
  std::vector<RigidBody*> boxes;
  for (int i = 0; i < kSleepers; ++i) {
    Object& o = world.CreateObject("Box");
    o.transform.SetPosition(SleeperPlace(i));
    o.AddComponent<BoxCollider>();
    boxes.push_back(&o.AddComponent<RigidBody>());
  }
  for (int i = 0; i < 300; ++i) world.Frame(0.02f);
  for (auto _ : state) world.Frame(0.02f);
  int asleep = 0;
  for (const RigidBody* box : boxes) asleep += box->IsSleeping() ? 1 : 0;
  state.counters["asleep"] = asleep;
}
BENCHMARK(BM_Step200SleepingBoxes)->Unit(benchmark::kMicrosecond);

void BM_Step200SleepingBoxesPlainBullet(benchmark::State& state) {
  PlainBulletWorld plain;
  btDiscreteDynamicsWorld& dynamics = plain.dynamics;
  btBoxShape groundShape(btVector3(100, 0.5f, 100));
  btRigidBody ground(0, nullptr, &groundShape);
  ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
  dynamics.addRigidBody(&ground);
  btBoxShape boxShape(btVector3(0.5f, 0.5f, 0.5f));
  btVector3 inertia;
  boxShape.calculateLocalInertia(1, inertia);
  std::vector<std::unique_ptr<btRigidBody>> boxes;
  for (int i = 0; i < kSleepers; ++i) {
    auto box = std::make_unique<btRigidBody>(1, nullptr, &boxShape, inertia);
    const Vec3 p = SleeperPlace(i);
    box->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
    dynamics.addRigidBody(box.get());
    boxes.push_back(std::move(box));
  }
  for (int i = 0; i < 300; ++i) dynamics.stepSimulation(0.02f, 1, 0.02f);
  for (auto _ : state) dynamics.stepSimulation(0.02f, 1, 0.02f);
  int asleep = 0;
  for (const auto& box : boxes) asleep += box->isActive() ? 0 : 1;
  state.counters["asleep"] = asleep;
  for (const auto& box : boxes) dynamics.removeRigidBody(box.get());
  dynamics.removeRigidBody(&ground);
}
BENCHMARK(BM_Step200SleepingBoxesPlainBullet)->Unit(benchmark::kMicrosecond);

// A four-wheel vehicle with its body and wheels on child objects, parked on flat ground:
// once at rest it sleeps, and the step costs what a sleeping body does.
void BM_StepParkedVehicle(benchmark::State& state) {
  World world;
  Object& ground = world.CreateObject("Ground");
  ground.transform.SetPosition(Vec3(0, -0.5f, 0));
  ground.AddComponent<BoxCollider>().size = Vec3(200, 1, 200);
  Object& root = world.CreateObject("Car");
  root.transform.SetPosition(Vec3(0, 0.8f, 0));
  RigidBody& body = root.AddComponent<RigidBody>();
  body.mass = 1200;
  Object& shell = world.CreateObject("Body", &root);
  shell.transform.SetLocalPosition(Vec3(0, 0.3f, 0));
  shell.transform.SetLocalEulerAngles(Vec3(0, 0.5f, 0));  // not axis-aligned in its body
  shell.AddComponent<BoxCollider>().size = Vec3(1.8f, 0.5f, 4);
  const Vec3 places[] = {{-0.8f, 0, 1.4f}, {0.8f, 0, 1.4f}, {-0.8f, 0, -1.4f}, {0.8f, 0, -1.4f}};
  for (const Vec3& place : places) {
    Object& wheelObject = world.CreateObject("Wheel", &root);
    wheelObject.transform.SetLocalPosition(place);
    auto& wheel = wheelObject.AddComponent<WheelCollider>();
    wheel.radius = 0.35f;
    wheel.suspensionDistance = 0.3f;
    wheel.brakeTorque = 500;
  }
  for (int i = 0; i < 500; ++i) world.Frame(0.02f);
  for (auto _ : state) world.Frame(0.02f);
  state.counters["asleep"] = body.IsSleeping() ? 1 : 0;
}
BENCHMARK(BM_StepParkedVehicle)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace roam::platform
