#include "combat/car_spawner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "../vehicles/vehicle_fixture.h"
#include "characters/npc.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "vehicles/vehicle_manager_old.h"
#include "vehicles/vehicle_prefabs.h"

namespace roam::testing {
namespace {

using namespace roam::platform;

// The player held still at (0, 1, 0) on the flat ground, and spawners put at exact
// distances from it. Their paths start on the ground ahead of the player, wherever the
// spawner itself stands.
class CarSpawnerTest : public VehicleWorld {
 protected:
  void SetUp() override {
    Build();
    Body().isKinematic = true;
    PutPlayer(Vec3(0, 1, 0));
  }
  RigidBody& Body() { return *player->object().GetComponent<RigidBody>(); }
  void PutPlayer(Vec3 at) { player->transform().SetPosition(at); }
  Object& Marker(const std::string& name, Vec3 at, float yaw = 0) {
    Object& o = world().CreateObject(name);
    o.transform.SetPositionAndRotation(at, Quat::Euler(0, yaw, 0));
    return o;
  }
  // A spawner `distance` m north of the player, on the real traffic car and driver, with a
  // forward path heading east from (−20, 0.6, 30) and a reverse one heading west from
  // (20, 0.6, 40).
  CarSpawner& AddSpawner(float distance) {
    Object& o = world().CreateObject("Spawner");
    o.transform.SetPosition(Vec3(0, 1, distance));
    CarSpawner& spawner = o.AddComponent<CarSpawner>();
    spawner.ForwardPath = {&Marker("ForwardStart", {-20, 0.6f, 30}, 90),
                           &Marker("ForwardNext", {40, 0.6f, 30})};
    spawner.ReversePath = {&Marker("ReverseStart", {20, 0.6f, 40}, -90),
                           &Marker("ReverseLast", {-40, 0.6f, 40})};
    spawner.TheCar = {Traffic};
    spawner.TheDriver = BuildNPCCharacter;
    spawner.CopCar = {BuildPoliceCar};
    spawner.TheCop = BuildNPCCharacter;
    return spawner;
  }
  static Object& Traffic(World& w) { return BuildTrafficCar(w, Color(0.8f, 0.1f, 0.1f)); }
  // Objects tagged "Car" that are not vehicles, as a scene's own parked cars count.
  void PlaceTaggedCars(int count) {
    for (int i = 0; i < count; ++i) world().CreateObject("Parked").tag = "Car";
  }
  std::vector<Object*> Named(const char* name) {
    std::vector<Object*> found;
    for (Object* o : world().Objects()) {
      if (o->name == name) found.push_back(o);
    }
    return found;
  }
  int Count(const char* name) { return static_cast<int>(Named(name).size()); }
  static VehicleManagerOld& Seats(Object& car) { return *car.GetComponent<VehicleManagerOld>(); }
  // What a spawned driver does once it has boarded its car for good.
  static void KeepAtTheWheel(Object& car) {
    NPC* driver = Seats(car).AIDriver.Get();
    ASSERT_TRUE(driver);
    driver->AICar = &car;
    driver->PrevCar = &car;
    driver->TheVehicle = &car;
  }
};

TEST_F(CarSpawnerTest, TrafficComesInPairsOnePerPathThenPausesForTheSpawnRate) {
  const CarSpawner& spawner = AddSpawner(150);
  Frames(2);
  const std::vector<Object*> cars = Named("TrafficCar");
  ASSERT_EQ(cars.size(), 2u);
  for (Object* car : cars) EXPECT_EQ(car->tag, "Car");
  VehicleManagerOld& forward = Seats(*cars[0]);
  VehicleManagerOld& reverse = Seats(*cars[1]);
  EXPECT_LT(Distance(cars[0]->transform.Position(), Vec3(-20, 0.6f, 30)), 0.1f);
  EXPECT_NEAR(cars[0]->transform.EulerAngles().y, 90, 0.5f);
  EXPECT_EQ(forward.Destinations.size(), 2u);
  EXPECT_EQ(forward.Destinations[1]->name, "ForwardNext");
  EXPECT_FALSE(forward.ReverseDest);
  EXPECT_LT(Distance(cars[1]->transform.Position(), Vec3(20, 0.6f, 40)), 0.1f);
  EXPECT_EQ(reverse.Destinations[1]->name, "ReverseLast");
  EXPECT_TRUE(reverse.ReverseDest);
  // Each car has its own driver, waiting at the holding point until its car asks it in.
  EXPECT_TRUE(forward.AIDriver);
  EXPECT_TRUE(reverse.AIDriver);
  EXPECT_NE(forward.AIDriver.Get(), reverse.AIDriver.Get());
  EXPECT_EQ(Count("NPC"), 2);
  EXPECT_EQ(spawner.CarNo, 1) << "counted before the frame's spawn";
  EXPECT_FLOAT_EQ(spawner.Dist, 150);

  Run(2.9f);
  EXPECT_EQ(Count("TrafficCar"), 2);
  Run(0.2f);
  EXPECT_EQ(Count("TrafficCar"), 4) << "the next pair";
}

// A car that has not got away from its spawn point keeps the next one off that point; the
// other direction carries on in its turn, and no driver comes for a car that did not.
TEST_F(CarSpawnerTest, ACarStillOnItsSpawnPointKeepsTheNextOneOffIt) {
  AddSpawner(150);
  Frames(2);
  const std::vector<Object*> first = Named("TrafficCar");
  ASSERT_EQ(first.size(), 2u);
  for (Object* car : first) car->GetComponent<RigidBody>()->isKinematic = true;  // stuck
  Run(3.1f);
  EXPECT_EQ(Count("TrafficCar"), 2) << "both points are taken";
  EXPECT_EQ(Count("NPC"), 2);

  first[0]->transform.SetPosition(Vec3(-20, 0.6f, 60));  // the forward car got away
  Run(3.1f);
  const std::vector<Object*> cars = Named("TrafficCar");
  ASSERT_EQ(cars.size(), 3u);
  EXPECT_LT(Distance(cars[2]->transform.Position(), Vec3(-20, 0.6f, 30)), 0.5f);
  EXPECT_FALSE(Seats(*cars[2]).ReverseDest);
  EXPECT_TRUE(Seats(*cars[2]).AIDriver);
  EXPECT_EQ(Count("NPC"), 3);

  // Anything else standing on a point keeps it too: a car parked on the forward one.
  BuildArcadeCar(world(), "Parked", Vec3(-19, 0.6f, 30), Quat::Euler(0, 90, 0));
  cars[2]->transform.SetPosition(Vec3(-20, 0.6f, 80));
  cars[2]->GetComponent<RigidBody>()->isKinematic = true;
  Run(3.1f);
  EXPECT_EQ(Count("TrafficCar"), 3);
}

TEST_F(CarSpawnerTest, OnlyStrictlyInsideTheBandDoesItSpawn) {
  struct Case {
    float distance;
    int cars;
  };
  for (const Case& c :
       {Case{50, 0}, Case{100, 0}, Case{100.5f, 2}, Case{199.5f, 2}, Case{200, 0}, Case{260, 0}}) {
    SetUp();
    AddSpawner(c.distance);
    Run(0.5f);
    EXPECT_EQ(Count("TrafficCar"), c.cars) << c.distance << " m";
  }
}

TEST_F(CarSpawnerTest, AtTheTrafficLimitPoliceComeInsteadUpToTheirOwnLimit) {
  PlaceTaggedCars(9);
  CarSpawner& spawner = AddSpawner(150);
  Frames(1);
  EXPECT_EQ(Count("TrafficCar"), 1) << "the forward car makes ten";
  Frames(1);
  EXPECT_EQ(Count("TrafficCar"), 1);
  ASSERT_EQ(Count("PoliceCar"), 1) << "a police attempt in the next frame";
  Object& first = *Named("PoliceCar")[0];
  EXPECT_EQ(first.tag, "CopCar");
  EXPECT_TRUE(Seats(first).ReverseDest) << "the toggle said reverse";
  EXPECT_LT(Distance(first.transform.Position(), Vec3(20, 0.6f, 40)), 0.1f);
  EXPECT_TRUE(Seats(first).AIDriver);
  EXPECT_EQ(spawner.TheCopsNo, 0);

  Run(2.9f);
  EXPECT_EQ(Count("PoliceCar"), 1) << "the timer restarted after the attempt";
  Run(0.2f);
  ASSERT_EQ(Count("PoliceCar"), 2);
  EXPECT_FALSE(Seats(*Named("PoliceCar")[1]).ReverseDest);
  EXPECT_EQ(spawner.TheCopsNo, 1);

  Run(3.1f);
  EXPECT_EQ(Count("PoliceCar"), 2) << "two police cars are the limit";
  EXPECT_EQ(spawner.TheCopsNo, 2);
  EXPECT_EQ(Count("TrafficCar"), 1);
  EXPECT_EQ(spawner.CarNo, 10);
}

TEST_F(CarSpawnerTest, TheLastTemplateIsNeverPickedUnlessItIsTheOnlyOne) {
  auto named = [](const char* name) {
    return [name](World& w) -> Object& {
      Object& car = w.CreateObject(name);
      car.tag = "Car";
      car.AddComponent<VehicleManagerOld>();
      return car;
    };
  };
  CarSpawner& spawner = AddSpawner(150);
  spawner.TheCar = {named("A"), named("B"), named("C")};
  spawner.TheDriver = nullptr;
  spawner.MaxCars = 1000;
  spawner.SpawnRate = 0;
  std::set<int> picked;
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    picked.insert(spawner.WhichCar);
  }
  EXPECT_EQ(picked, (std::set<int>{0, 1}));
  EXPECT_EQ(Count("C"), 0);
  EXPECT_EQ(Count("A") + Count("B"), 60);

  spawner.TheCar = {named("Only")};
  Frames(4);
  EXPECT_EQ(Count("Only"), 4);
  EXPECT_EQ(spawner.WhichCar, 0);
}

TEST_F(CarSpawnerTest, FarEmptyCarsAreRetiredWithTheDriverAtTheirWheel) {
  CarSpawner& spawner = AddSpawner(150);
  Frames(2);
  const std::vector<Object*> cars = Named("TrafficCar");
  ASSERT_EQ(cars.size(), 2u);
  for (Object* car : cars) KeepAtTheWheel(*car);
  Frames(2);
  Object& seated = Seats(*cars[0]).AIDriver->object();
  NPC& walker = *Seats(*cars[1]).AIDriver;
  walker.TheVehicle.Reset();  // out of its car, on foot
  walker.AICar.Reset();
  walker.PrevCar.Reset();
  Seats(*cars[1]).AIDriver.Reset();
  spawner.MinDist = 1000;  // no more spawning

  // The player 180 m south: both cars are at 210 to 220 m, inside the despawn distance.
  for (Object* car : cars) car->GetComponent<RigidBody>()->isKinematic = true;
  PutPlayer(Vec3(0, 1, -180));
  Frames(2);
  EXPECT_EQ(Count("TrafficCar"), 2);

  // Beyond it, the player's own car stays; the empty one goes, with its driver.
  Seats(*cars[1]).TheP = player;
  spawner.DespawnDist = 200;
  Frames(2);
  EXPECT_EQ(Count("TrafficCar"), 1);
  EXPECT_EQ(Named("TrafficCar")[0], cars[1]);
  EXPECT_EQ(Count("NPC"), 1) << "the driver at its wheel went too";
  EXPECT_NE(Named("NPC")[0], &seated);
  EXPECT_EQ(Named("NPC")[0], &walker.object()) << "one on foot is left to its own rules";

  Seats(*cars[1]).TheP.Reset();
  Frames(2);
  EXPECT_EQ(Count("TrafficCar"), 0);
  EXPECT_EQ(Count("NPC"), 1);
}

// Ten minutes of driving round a square 500 m a side, past a spawner in the middle of each
// side: traffic keeps coming all the while, because the cars left far behind make room.
// The cars and drivers are stand-ins (a car's manager, a bare NPC that boards it), so the
// ten minutes run quickly; the spawner treats them as it treats the real ones.
class TrafficFlow : public CarSpawnerTest {
 protected:
  void SetUp() override {
    CarSpawnerTest::SetUp();
    struct Side {
      Vec3 at;
      float yaw;  // clockwise along the side
    };
    for (const Side side : {Side{{250, 1, 0}, 180}, Side{{-250, 1, 0}, 0}, Side{{0, 1, 250}, 90},
                            Side{{0, 1, -250}, 270}}) {
      CarSpawner& spawner = AddSpawner(0);
      spawner.transform().SetPosition(side.at);
      const Quat along = Quat::Euler(0, side.yaw, 0);
      const Vec3 right = along * Vec3(1, 0, 0);
      spawner.ForwardPath = {&Marker("ForwardStart", side.at + right * 3, side.yaw)};
      spawner.ReversePath = {&Marker("ReverseStart", side.at - right * 3, side.yaw + 180)};
      spawner.TheCar = {StandIn("TrafficCar", "Car")};
      spawner.CopCar = {StandIn("PoliceCar", "CopCar")};
      spawner.TheDriver = spawner.TheCop = [](World& w) -> Object& {
        Object& driver = w.CreateObject("Driver");
        driver.AddComponent<NPC>();
        return driver;
      };
      spawner.MaxCars = 8;
    }
  }
  static Prefab StandIn(const char* name, const char* tag) {
    return [name, tag](World& w) -> Object& {
      Object& car = w.CreateObject(name);
      car.tag = tag;
      car.AddComponent<VehicleManagerOld>();
      return car;
    };
  }
  // Where the round puts the player `t` seconds in, at 20 m/s clockwise from (−250, 1, −250).
  static Vec3 OnTheRound(float t) {
    const Vec3 corners[] = {{-250, 1, -250}, {-250, 1, 250}, {250, 1, 250}, {250, 1, -250}};
    const float side = 500, speed = 20;
    const float along = std::fmod(t * speed, 4 * side);
    const int leg = static_cast<int>(along / side);
    const Vec3 from = corners[leg], to = corners[(leg + 1) % 4];
    return from + (to - from) * ((along - side * static_cast<float>(leg)) / side);
  }
  static constexpr float kFrame = 0.1f;
};

TEST_F(TrafficFlow, TrafficKeepsComingForTenMinutesOfDrivingRound) {
  std::vector<Ref<Object>> seen, driversBefore;
  std::vector<int> newPerMinute(10, 0);
  int mostCars = 0, mostPolice = 0, mostDrivers = 0;
  for (int frame = 0; frame < static_cast<int>(600 / kFrame); ++frame) {
    const float t = static_cast<float>(frame) * kFrame;
    PutPlayer(OnTheRound(t));
    game->Frames(1, kFrame);
    int cars = 0, police = 0;
    std::vector<Ref<Object>> drivers;
    for (Object* o : world().Objects()) {
      if (o->name == "Driver") {
        // Every driver sits in its car from the frame after it came.
        const auto same = [o](const Ref<Object>& r) { return r.Get() == o; };
        if (std::any_of(driversBefore.begin(), driversBefore.end(), same)) {
          EXPECT_TRUE(o->GetComponent<NPC>()->InVehicle) << "at " << t << " s";
        }
        drivers.emplace_back(o);
        continue;
      }
      const bool traffic = o->name == "TrafficCar";
      if (!traffic && o->name != "PoliceCar") continue;
      (traffic ? cars : police) += 1;
      const auto same = [o](const Ref<Object>& r) { return r.Get() == o; };
      if (std::none_of(seen.begin(), seen.end(), same)) {
        seen.emplace_back(o);
        ++newPerMinute[static_cast<std::size_t>(t / 60)];
      }
    }
    std::erase_if(seen, [](const Ref<Object>& r) { return !r; });
    mostCars = std::max(mostCars, cars);
    mostPolice = std::max(mostPolice, police);
    mostDrivers = std::max(mostDrivers, static_cast<int>(drivers.size()));
    driversBefore = std::move(drivers);
    if (HasFailure()) return;
  }
  for (std::size_t minute = 0; minute < newPerMinute.size(); ++minute)
    EXPECT_GE(newPerMinute[minute], 4) << "minute " << minute;
  EXPECT_EQ(mostCars, 8);
  EXPECT_LE(mostPolice, 2);
  EXPECT_LE(mostDrivers, 10) << "drivers go with their cars";
}

}  // namespace
}  // namespace roam::testing
