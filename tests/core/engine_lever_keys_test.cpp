/*
 * Simulated key presses drive the engine lever of a boarded vehicle, and the tests read the
 * lever's value back from its slider. A test boards a vehicle, holds keys for a measured time and
 * compares the lever with rate times time, cut off at the ends of its range. Lever positions carry
 * over from one hold to the next within a boarding, so the order of the holds matters.
 */
#include "core/engine_lever_keys.h"

#include <gtest/gtest.h>

#include "../vehicles/vehicle_fixture.h"
#include "platform/controllers/aeroplane_user_control_4axis.h"
#include "platform/ui/slider.h"
#include "vehicles/vehicle_prefabs.h"

namespace roam {
namespace {

using namespace roam::platform;

// The player boards an aeroplane, a helicopter or a car standing on the ground.
class EngineLeverKeysTest : public testing::VehicleWorld {
 protected:
  // Builds a new world on each call, so a test can board several times and the lever starts from 0
  // again. The vehicles settle before the player is placed beside one, and the second after the
  // tap leaves time to get in. A failed ASSERT_TRUE leaves this helper but not the test that
  // called it.
  void Board(const char* vehicle, DeviceType device = DeviceType::Desktop) {
    Build(
        [](World& w) {
          BuildAeroplane(w, "Plane", {0, 1.9f, 20});
          BuildHelicopter(w, "Heli", {20, 0.2f, 20});
          BuildPhysicsCar(w, "Car", {-20, 0.6f, 20});
        },
        device);
    Run(0.5f);
    StandBeside(vehicle);
    Run(0.2f);
    Tap("Y");
    Run(1);
    ASSERT_TRUE(player->InVehicle) << vehicle;
  }
  Slider& Lever() { return *Manager().PlaneEngineSlider; }
  Object& Caption() { return *Manager().object().GetComponent<EngineLeverKeys>()->KeysCaption; }
  // Holds `key` for `seconds`, then lets it go.
  void Hold(const char* key, float seconds) {
    world().input().PressKey(key);
    Run(seconds);
    world().input().ReleaseKey(key);
    // The extra frame lets the game see the key released before the next hold begins.
    Frames(1);
  }
};

TEST_F(EngineLeverKeysTest, HeldKeysMoveTheLeverAtItsRateWithinItsRange) {
  for (const char* aircraft : {"Plane", "Heli"}) {
    Board(aircraft);
    EXPECT_TRUE(Caption().ActiveInHierarchy()) << aircraft << ": the keys are named";
    struct Step {
      const char* key;
      float seconds;
      float lever;  // where the lever ends
    };
    // The lever moves one unit a second between -1 and 1, and each step starts where the last
    // ended. R for 2 s from 0.5 would give 2.5 and stops at 1; F for 0.76 s then gives 0.24, F for
    // 3 s stops at -1, and R for 0.26 s gives -0.74.
    for (const Step s : {Step{"R", 0.5f, 0.5f}, Step{"R", 2, 1}, Step{"F", 0.76f, 0.24f},
                         Step{"F", 3, -1}, Step{"R", 0.26f, -0.74f}}) {
      Hold(s.key, s.seconds);
      EXPECT_NEAR(Lever().Value(), s.lever, 0.03f)
          << aircraft << ": " << s.key << " held " << s.seconds << " s";
    }
    // Both keys at once cancel out.
    world().input().PressKey("R");
    // R was pressed outside Hold and stays down for the whole second that F is held.
    Hold("F", 1);
    world().input().ReleaseKey("R");
    EXPECT_NEAR(Lever().Value(), -0.74f, 0.03f) << aircraft;
  }
}

TEST_F(EngineLeverKeysTest, TheAeroplaneTakesItsThrottleFromTheLeverTheKeysSet) {
  Board("Plane");
  Hold("R", 0.5f);
  EXPECT_NEAR(Find("Plane").GetComponent<AeroplaneUserControl4Axis>()->ThrottleInput, 0.5f, 0.03f);
}

TEST_F(EngineLeverKeysTest, AHiddenLeverOrATouchBuildIgnoresTheKeys) {
  Board("Car");
  // A value inside the range leaves room to move: a working R key would take 0.3 up to 1 within
  // the second.
  Lever().SetValue(0.3f);
  Hold("R", 1);
  EXPECT_FLOAT_EQ(Lever().Value(), 0.3f) << "a car shows no lever";

  Board("Plane", DeviceType::Handheld);
  EXPECT_FALSE(Caption().ActiveSelf()) << "touch builds name no keys";
  Hold("R", 1);
  EXPECT_FLOAT_EQ(Lever().Value(), 0) << "touch builds drag the lever";
}

}  // namespace
}  // namespace roam
