/*
 * Seats the player on the demo motorbike, holds the throttle for five seconds and checks each
 * second that it stays upright and in its lane, then that it has gained distance and speed without
 * a crash.
 */
#include "worlds/demo/demo_bike.h"

#include <gtest/gtest.h>

#include "demo_world_fixture.h"
#include "platform/input/input.h"
#include "platform/physics/wheel_collider.h"
#include "vehicles/bike_controller.h"

namespace roam::testing {
namespace {

using namespace roam::platform;

TEST_F(DemoWorld, TheMotorbikeRiddenUpTheMainRoadStaysUpright) {
  Run(1);
  Object& bike = Landmark("DemoBike");
  const BikeController& controller = *bike.GetComponent<BikeController>();
  EXPECT_EQ(bike.FindChild("coll_front_wheel"), &controller.coll_frontWheel->object());
  ASSERT_TRUE(Board(bike, 0.6f));
  ASSERT_TRUE(controller.PlayerOn);
  const float start = bike.transform.Position().z;
  world->input().SetAxisOverride("Vertical", 1);
  for (int i = 0; i < 5; ++i) {
    Run(1);
    // Euler angles wrap at 360, so a lean of 2 degrees the other way reads 358; upright is
    // therefore below 5 or above 355.
    const float roll = bike.transform.EulerAngles().z;
    EXPECT_TRUE(roll < 5 || roll > 355) << "second " << i << ": roll " << roll;
    EXPECT_NEAR(bike.transform.Position().x, 4, 1) << "second " << i;
  }
  EXPECT_FALSE(controller.crashed);
  EXPECT_GT(bike.transform.Position().z - start, 25);
  EXPECT_GT(controller.bikeSpeed, 40);
}

}  // namespace
}  // namespace roam::testing
