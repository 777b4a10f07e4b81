#pragma once

#include <gtest/gtest.h>

#include "../scene/world_fixture.h"
#include "platform/controllers/vehicle_kits.h"
#include "platform/math/mathf.h"
#include "platform/scene/world.h"

namespace roam::platform::testing {

// A tiny world with a flat ground, stepped at the game's fixed step.
class ControllerWorld : public ::testing::Test, public SteppedWorld {
 protected:
  using SteppedWorld::Run;  // not ::testing::Test's own

  void SetUp() override { BuildTestGround(world, 1000); }

  void Hold(const char* axis, float value) { world.input().SetAxisOverride(axis, value); }

  // The heading of an object on the ground plane, degrees, −180..180 from +z.
  static float Heading(const Object& o) { return DeltaAngle(0, o.transform.EulerAngles().y); }
};

}  // namespace roam::platform::testing
