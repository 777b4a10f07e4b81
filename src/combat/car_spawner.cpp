#include "combat/car_spawner.h"

#include <algorithm>

#include "characters/npc.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/reflection.h"
#include "vehicles/vehicle_manager_old.h"

namespace roam {

using namespace roam::platform;

namespace {

// The layers vehicles are on: nobody's, the player's and an AI driver's.
constexpr std::uint32_t kVehicleLayers = (1u << 10) | (1u << 11) | (1u << 13);

// A copy just put on its spawn point that would stand in another vehicle: the last car
// sent off from there that has not got away, or anything else parked on the point.
bool Blocked(Object& vehicle) {
  const auto* body = vehicle.GetComponent<RigidBody>();
  if (!body) return false;
  return !PhysicsWorld::Of(vehicle.world())
              .OverlapBody(*body, kVehicleLayers, QueryTriggers::Ignore)
              .empty();
}

}  // namespace

void CarSpawner::OnStart() {
  TheP = world().FindWithTag("Player");
}

void CarSpawner::OnFrame() {
  SpawnCar();
  RetireFarCars();
}

void CarSpawner::SpawnCar() {
  CarNo = world().CountWithTag("Car");
  if (TheP) Dist = Distance(transform().Position(), TheP->transform.Position());
  const float now = static_cast<float>(world().Time());
  if (!(now > timestamp) || !TheP) return;
  if (!(MinDist < Dist && Dist < MaxDist)) return;
  if (MaxCars > static_cast<float>(CarNo)) {
    if (TheCar.empty()) return;
    WhichCar = PickTemplate(TheCar.size());
    // The forward car's partner comes on the reverse path in the next frame.
    if (!SpawnOnPath(TheCar[static_cast<std::size_t>(WhichCar)], TheDriver)) return;
  } else {
    SpawnCarCops();
  }
  timestamp = now + SpawnRate;
}

void CarSpawner::SpawnCarCops() {
  TheCopsNo = world().CountWithTag("CopCar");
  if (TheCopsNo >= MaxCops || CopCar.empty()) return;
  WhichCop = PickTemplate(CopCar.size());
  SpawnOnPath(CopCar[static_cast<std::size_t>(WhichCop)], TheCop);
}

int CarSpawner::PickTemplate(std::size_t count) {
  return world().random().Range(0, static_cast<int>(count) - 1);
}

bool CarSpawner::SpawnOnPath(const Prefab& car, const Prefab& driver) {
  const bool reverse = SwitchPath != 0;
  SwitchPath = reverse ? 0 : 1;
  const std::vector<Ref<Object>>& path = reverse ? ReversePath : ForwardPath;
  const Object* start = path.empty() ? nullptr : path.front().Get();
  if (!start || !car) return reverse;
  Object& vehicle = world().Spawn(car, start->transform.Position(), start->transform.Rotation());
  if (Blocked(vehicle)) {
    // Put off until the point is clear; the toggle has turned all the same, so the pair
    // and the pause keep their rhythm. Switched off first, it counts for nothing and takes
    // no part in the physics before it goes at the end of the frame.
    vehicle.SetActive(false);
    world().Remove(vehicle);
    return reverse;
  }
  Object* man = driver ? &world().Spawn(driver, kHoldingPoint, Quat::Identity()) : nullptr;
  if (auto* manager = vehicle.GetComponent<VehicleManagerOld>()) {
    manager->Destinations = path;
    if (reverse) manager->ReverseDest = true;
    if (man) manager->AIDriver = man->GetComponent<NPC>();
  }
  spawned_.push_back({&vehicle, man});
  return reverse;
}

// Far and empty, a car of ours goes, and a driver still at its wheel with it; a driver on
// foot is left to its own rules.
void CarSpawner::RetireFarCars() {
  const Object* player = TheP.Get();
  if (!player) return;
  const Vec3 here = player->transform.Position();
  std::erase_if(spawned_, [&](const Spawned& s) {
    Object* car = s.car.Get();
    if (!car) return true;  // gone some other way
    if (!(Distance(car->transform.Position(), here) > DespawnDist)) return false;
    const auto* manager = car->GetComponent<VehicleManagerOld>();
    if (manager && manager->TheP) return false;
    if (Object* driver = s.driver.Get()) {
      const auto* npc = driver->GetComponent<NPC>();
      if (npc && npc->TheVehicle.Get() == car) world().Remove(*driver);
    }
    world().Remove(*car);
    return true;
  });
}

void CarSpawner::Reflect(Reflector& r) {
  r.Field("WhichCar", WhichCar);
  r.Field("Dist", Dist);
  r.Field("MinDist", MinDist);
  r.Field("MaxDist", MaxDist);
  r.Field("SpawnRate", SpawnRate);
  r.Field("TheP", TheP);
  r.Field("MaxCars", MaxCars);
  r.Field("CarNo", CarNo);
  r.Field("MaxCops", MaxCops);
  r.Field("TheCopsNo", TheCopsNo);
  r.Field("WhichCop", WhichCop);
  r.Field("DespawnDist", DespawnDist);
  r.ReadOnly("SpawnedCount", ValueKind::Int,
             [this]() -> Value { return static_cast<int>(spawned_.size()); });
  r.Call("SpawnCar", [this] { SpawnCar(); });
  r.Call("SpawnCarCops", [this] { SpawnCarCops(); });
}

}  // namespace roam
