/*
 * Gives the demo crate five seconds in the sea, then checks that it counts as in the water, has
 * lost its gravity and has sunk only a little.
 */
#include "worlds/demo/demo_flotsam.h"

#include <gtest/gtest.h>

#include "demo_world_fixture.h"
#include "platform/physics/rigid_body.h"
#include "vehicles/floatable.h"
#include "water/water.h"
#include "worlds/demo/demo_layout.h"

namespace roam::testing {
namespace {

using namespace roam::platform;

TEST_F(DemoWorld, TheCrateLiesWeightlessInTheSeaSinkingSlowly) {
  Run(5);
  Object& crate = Landmark("DemoCrate");
  const Floatable& floatable = *crate.GetComponent<Floatable>();
  EXPECT_TRUE(floatable.InWater);
  EXPECT_EQ(floatable.WaterBody->tag, "Water");
  EXPECT_TRUE(floatable.WaterBody->GetComponent<Water>()) << "the sea keeps it in the water";
  EXPECT_FALSE(crate.GetComponent<RigidBody>()->useGravity);
  // Layout height minus present height is positive once the crate has gone down; the two bounds
  // require movement, but less than 0.6 m.
  const float sunk = demo::kDemoCrate.y - crate.transform.Position().y;
  EXPECT_GT(sunk, 0.05f);
  EXPECT_LT(sunk, 0.6f);
}

}  // namespace
}  // namespace roam::testing
