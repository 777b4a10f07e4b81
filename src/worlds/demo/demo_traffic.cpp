#include "worlds/demo/demo_traffic.h"

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "characters/npc_prefabs.h"
#include "combat/car_spawner.h"
#include "platform/math/mathf.h"
#include "platform/scene/world.h"
#include "vehicles/floater.h"
#include "vehicles/vehicle_prefabs.h"
#include "worlds/demo/demo_layout.h"

namespace roam::demo {

using namespace roam::platform;

namespace {

// Traffic on top of the vehicles parked on the island, and police beside it.
constexpr int kTrafficCars = 8;
constexpr int kPoliceCars = 2;
// The lanes run this far either side of the road's middle (as the routes do).
constexpr float kLaneOffset = 3;
// A route's first waypoint after a spawn point lies at least this far ahead of it, beyond
// the distance at which a car counts a waypoint as reached.
constexpr float kAhead = 6;

struct SpawnerPlace {
  const char* name;
  Vec3 position;
  Vec3 inward;  // across the road, toward the middle of the ring
};

const std::array<SpawnerPlace, 4> kSpawners{{
    {"DemoSpawner", kDemoSpawner, {-1, 0, 0}},
    {"WestRoadSpawner", kWestRoadSpawner, {1, 0, 0}},
    {"NorthRoadSpawner", kNorthRoadSpawner, {0, 0, -1}},
    {"SouthRoadSpawner", kSouthRoadSpawner, {0, 0, 1}},
}};

// Clockwise round the ring, seen from above: the way the inner lane drives.
Vec3 Clockwise(Vec3 inward) {
  return Vec3(-inward.z, 0, inward.x);
}

std::vector<Ref<Object>> Waypoints(const World& world, const char* route) {
  std::vector<Ref<Object>> points;
  if (const Object* lane = world.Find(route)) {
    for (Object* waypoint : lane->transform.Children()) points.emplace_back(waypoint);
  }
  return points;
}

// The nearest waypoint at least kAhead in front of `from` along `heading`.
std::size_t FirstAhead(const std::vector<Ref<Object>>& route, Vec3 from, Vec3 heading) {
  std::size_t best = 0;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (std::size_t i = 0; i < route.size(); ++i) {
    const Vec3 to = route[i]->transform.Position() - from;
    if (Dot(to, heading) < kAhead || to.Magnitude() >= bestDistance) continue;
    best = i;
    bestDistance = to.Magnitude();
  }
  return best;
}

// A spawn point on a lane facing along it, then the lane's route from the spawn point on:
// listed onward from the first waypoint ahead, or, for a lane driven down its list, so that
// the list read downward from the spawn point starts with that waypoint.
std::vector<Ref<Object>> PathFrom(World& world, Object& spawner, const char* name, Vec3 at,
                                  Vec3 heading, const std::vector<Ref<Object>>& route,
                                  bool downward) {
  Object& spawn = world.CreateObject(name, &spawner);
  spawn.transform.SetPositionAndRotation(
      at, Quat::Euler(0, std::atan2(heading.x, heading.z) * kRad2Deg, 0));
  std::vector<Ref<Object>> path{&spawn};
  if (route.empty()) return path;
  const std::size_t count = route.size();
  const std::size_t first = FirstAhead(route, at, heading);
  for (std::size_t i = 0; i < count; ++i) {
    path.push_back(downward ? route[(first + 1 + i) % count] : route[(first + i) % count]);
  }
  return path;
}

}  // namespace

void BuildTraffic(World& world) {
  const std::vector<Ref<Object>> inner = Waypoints(world, "RingRoadInnerLane");
  const std::vector<Ref<Object>> outer = Waypoints(world, "RingRoadOuterLane");
  // The boats moored off the beach are switched off where the traffic runs (beyond the
  // world manager's radius), so the limit counts the vehicles parked on the island.
  int parked = 0;
  for (const Object* vehicle : world.FindAllWithTag("Car")) {
    if (!vehicle->GetComponent<Floater>()) ++parked;
  }
  // The spawner never picks the last of its templates: the grey car is a spare.
  const std::vector<Prefab> traffic = {
      [](World& w) -> Object& { return BuildTrafficCar(w, Color(0.75f, 0.12f, 0.1f)); },
      [](World& w) -> Object& { return BuildTrafficCar(w, Color(0.9f, 0.75f, 0.15f)); },
      [](World& w) -> Object& { return BuildTrafficCar(w, Color(0.2f, 0.55f, 0.3f)); },
      [](World& w) -> Object& { return BuildTrafficCar(w, Color(0.5f, 0.5f, 0.52f)); },
  };
  for (const SpawnerPlace& place : kSpawners) {
    Object& spawner = world.CreateObject(place.name);
    spawner.transform.SetPosition(place.position);
    CarSpawner& cars = spawner.AddComponent<CarSpawner>();
    const Vec3 ahead = Clockwise(place.inward);
    cars.ForwardPath = PathFrom(world, spawner, "ForwardSpawn",
                                place.position + place.inward * kLaneOffset, ahead, inner, false);
    cars.ReversePath = PathFrom(world, spawner, "ReverseSpawn",
                                place.position - place.inward * kLaneOffset, -ahead, outer, true);
    cars.TheCar = traffic;
    cars.TheDriver = [](World& w) -> Object& { return BuildPedestrian(w, "Driver"); };
    cars.CopCar = {BuildPoliceCar};
    cars.TheCop = [](World& w) -> Object& { return BuildOfficer(w, "PoliceDriver"); };
    cars.MaxCars = static_cast<float>(parked + kTrafficCars);
    cars.MaxCops = kPoliceCars;
  }
}

}  // namespace roam::demo
