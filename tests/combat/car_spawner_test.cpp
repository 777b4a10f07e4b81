#include "combat/car_spawner.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "../vehicles/vehicle_fixture.h"
#include "characters/npc.h"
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

}  // namespace
}  // namespace roam::testing
