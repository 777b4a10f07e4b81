#include <gtest/gtest.h>

#include "demo_world_fixture.h"
#include "platform/scene/world.h"
#include "vehicles/vehicle_manager_old.h"

namespace roam::testing {
namespace {

using namespace roam::platform;

TEST_F(DemoWorld, AParkedCarPushedIntoTheSeaComesBackToItsParkingPlace) {
  Run(3);
  Object& car = Landmark("DemoCar");
  const Vec3 parked = car.transform.Position();
  car.transform.SetPosition({300, -3, 0});  // off the beach, over a seabed 8 m down
  Run(0.5f);
  ASSERT_LT(car.transform.Position().y, -2);
  Run(2.5f);  // the car's next two-second check
  EXPECT_NEAR((car.transform.Position() - parked).Magnitude(), 0, 0.1f);
}

TEST_F(DemoWorld, TheCustomCarsLooseDoorHangsAtItsHingeAndDamageShowsSmoke) {
  Run(1);
  Object& car = Landmark("DemoCustomCar");
  Object& door = Landmark("LooseDoor");
  EXPECT_EQ(door.transform.Parent(), nullptr);
  const Vec3 hinge = car.FindChild("DoorHinge")->transform.Position();
  EXPECT_NEAR((door.transform.Position() - hinge).Magnitude(), 0, 0.05f);

  Object& effects = *car.FindChild("DamageEffects");
  EXPECT_FALSE(effects.FindChild("LightSmoke")->ActiveSelf());
  car.GetComponent<VehicleManagerOld>()->Health = 650;
  Run(0.1f);
  EXPECT_TRUE(effects.FindChild("LightSmoke")->ActiveSelf());
  EXPECT_FALSE(effects.FindChild("Fire")->ActiveSelf());
}

}  // namespace
}  // namespace roam::testing
