#include <gtest/gtest.h>

#include "demo_world_fixture.h"
#include "platform/physics/rigid_body.h"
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

// Off the beach the seaplane is beyond the world manager's radius from the start, and so
// switched off; its recovery runs all the same, and it has its mooring to go back to.
TEST_F(DemoWorld, ASunkSeaplaneComesBackToItsMooringEvenWhileSwitchedOff) {
  Run(1);
  Object& seaplane = Landmark("DemoSeaplane");
  const Vec3 moored = seaplane.transform.Position();
  ASSERT_FALSE(seaplane.ActiveSelf()) << "more than 300 m from the start";
  seaplane.transform.SetPosition(moored + Vec3(10, -6, 0));
  Run(12);  // its ten seconds under water
  EXPECT_NEAR((seaplane.transform.Position() - moored).Magnitude(), 0, 0.1f);

  // The player on the beach: the next refresh switches it on, and it floats at its mooring.
  world->FindWithTag("Player")->transform.SetPosition({200, 2.5f, 40});
  Run(1.1f);
  ASSERT_TRUE(seaplane.ActiveSelf());
  Run(3);
  EXPECT_FALSE(seaplane.GetComponent<RigidBody>()->isKinematic) << "released above water";
  EXPECT_LT((seaplane.transform.Position() - moored).Magnitude(), 0.5f);
  EXPECT_GT(seaplane.transform.Up().y, 0.98f);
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
