/*
 * Checks that a stored showroom index trades the chosen car with the one at the start position,
 * and that driving a listed car writes its index back to the store. Start() builds the world with
 * the number already stored and runs one frame, in which the placement happens. Drive() then seats
 * the player for a time, and Stored() reads what was kept. Start() has to come first, because the
 * other helpers look things up in the built world.
 */
#include "progression/start_vehicle.h"

#include <gtest/gtest.h>

#include "../vehicles/vehicle_fixture.h"
#include "progression/vehicle_shop.h"
#include "vehicles/vehicle_prefabs.h"

namespace roam {
namespace {

using namespace roam::platform;

const Vec3 kStart(0, 0.6f, 30);

// Showroom "Car0" parked at the start, "Car1" in the row, then an aeroplane and a boat;
// and "Unlisted", a car the showroom does not list. A stored "StartVehicle" is given
// before the world starts.
class StartVehicleWorld : public testing::VehicleWorld {
 protected:
  void Start(int stored) {
    Build([stored](World& w) {
      w.store().SetInt("StartVehicle", stored);
      BuildPhysicsCar(w, "Car0", kStart);
      BuildPhysicsCar(w, "Car1", Vec3(-20, 0.6f, -20));
      BuildAeroplane(w, "Plane", Vec3(30, 1.5f, -20));
      BuildBoat(w, "Boat", Vec3(60, 0.5f, -20));
      BuildPhysicsCar(w, "Unlisted", Vec3(-40, 0.6f, -20));
      Object& start = w.CreateObject("StartPos");
      start.transform.SetPositionAndRotation(kStart, Quat::Euler(0, 90, 0));
      Object* controller = w.FindWithTag("GameController");
      auto* shop = controller->GetComponent<VehicleShop>();
      // The order of this list gives each vehicle its index: Car0 is 0, Car1 is 1, Plane is 2 and
      // Boat is 3, so 4 is the first number outside it.
      for (const char* name : {"Car0", "Car1", "Plane", "Boat"})
        shop->TheVehicles.push_back(w.Find(name));
      controller->GetComponent<StartVehicle>()->DefaultCarPos = &start;
    });
    Frames(1);
  }
  Vec3 At(const char* name) { return Find(name).transform.Position(); }
  void Drive(const char* vehicle, float seconds) {
    player->TheVehicle = &Find(vehicle);
    Run(seconds);
    player->TheVehicle.Reset();
    // A frame on foot ends this drive before the next one begins.
    Frames(1);
  }
  int Stored() { return world().store().GetInt("StartVehicle"); }
};

TEST_F(StartVehicleWorld, TheStoredCarStandsAtTheStartAndTheOneThereTakesItsPlace) {
  Start(1);
  EXPECT_LT(Distance(At("Car1"), kStart), 0.01f);
  EXPECT_NEAR(Find("Car1").transform.EulerAngles().y, 90, 0.01f);
  EXPECT_LT(Distance(At("Car0"), Vec3(-20, 0.6f, -20)), 0.01f);
  EXPECT_EQ(world().FindWithTag("GameController")->GetComponent<StartVehicle>()->TheStartVehicle,
            1);
}

TEST_F(StartVehicleWorld, AnIndexOutsideTheShowroomPlacesNothing) {
  for (int stored : {4, -1}) {
    Start(stored);
    EXPECT_LT(Distance(At("Car0"), kStart), 0.01f) << stored;
    EXPECT_LT(Distance(At("Car1"), Vec3(-20, 0.6f, -20)), 0.01f) << stored;
    EXPECT_EQ(Stored(), stored) << "left as it was";
  }
}

TEST_F(StartVehicleWorld, OnlyAShowroomCarDrivenForMoreThanASecondIsRemembered) {
  Start(0);
  Drive("Car1", 0.6f);
  EXPECT_EQ(Stored(), 0) << "not a second yet";
  Drive("Car1", 1.2f);
  EXPECT_EQ(Stored(), 1);
  Drive("Plane", 2.5f);
  Drive("Boat", 2.5f);
  Drive("Unlisted", 2.5f);
  EXPECT_EQ(Stored(), 1) << "aircraft, boats and cars the showroom does not list are not kept";
  // Index 0 has to overwrite the 1 kept before, like any other listed car.
  Drive("Car0", 1.2f);
  EXPECT_EQ(Stored(), 0);
}

}  // namespace
}  // namespace roam
