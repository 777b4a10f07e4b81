/*
 * Checks that a boost pushes the player's vehicle forward for a while and that its flame outlasts
 * the push. SetUp() builds two cars and puts the player at the controls of one, so the other shows
 * what must stay untouched. The test then starts the boost through the game manager and samples
 * speed and flame as time runs on.
 */
#include "vehicles/boost_manager.h"

#include <gtest/gtest.h>

#include "characters/player.h"
#include "core/game_manager.h"
#include "platform/physics/rigid_body.h"
#include "vehicle_fixture.h"
#include "vehicles/vehicle_prefabs.h"

namespace roam {
namespace {

using namespace roam::platform;

class Boost : public testing::VehicleWorld {
 protected:
  void SetUp() override {
    Build([](World& w) {
      BuildPhysicsCar(w, "Car", {0, 0.6f, 10});
      BuildPhysicsCar(w, "Parked", {10, 0.6f, 10});
    });
    Run(1);
    ManagerOf("Car").TheP = player;
    player->TheVehicle = &Find("Car");
  }
  Object& Flame(const char* vehicle) { return *Find(vehicle).GetComponent<BoostManager>()->Holder; }
  float ForwardSpeed(const char* vehicle) {
    return Dot(Find(vehicle).GetComponent<RigidBody>()->Velocity(),
               Find(vehicle).transform.Forward());
  }
};

TEST_F(Boost, TheDrivenCarGainsAbout10KmhASecondAndShowsItsFlameASecondLonger) {
  world().store().SetInt("TotalMoney", 3000);
  EXPECT_FALSE(Flame("Car").ActiveSelf());
  const float before = ForwardSpeed("Car");
  Manager().BoostVehicle();
  Run(1);
  EXPECT_TRUE(Flame("Car").ActiveSelf());
  EXPECT_NEAR((ForwardSpeed("Car") - before) * 3.6f, 10, 3);
  EXPECT_NEAR(ForwardSpeed("Parked"), 0, 0.05f) << "only the player's vehicle is pushed";
  EXPECT_FALSE(Flame("Parked").ActiveSelf()) << "nobody drives it";
  // This is 2.5 s after the start: the push ended at 2 s and the flame goes out at 3 s, so the
  // later look at 3.2 s finds it dark.
  Run(1.5f);  // the boost ended half a second ago
  EXPECT_FALSE(Manager().IsBoosting);
  EXPECT_TRUE(Flame("Car").ActiveSelf());
  Run(0.7f);
  EXPECT_FALSE(Flame("Car").ActiveSelf());
}

}  // namespace
}  // namespace roam
