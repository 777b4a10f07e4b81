#pragma once

#include <gtest/gtest.h>

#include "platform/controllers/vehicle_kits.h"
#include "platform/math/mathf.h"
#include "platform/scene/world.h"

namespace roam::platform::testing {

// A tiny world with a flat ground, stepped at the game's fixed step (one physics step per
// frame).
class ControllerWorld : public ::testing::Test {
 protected:
  void SetUp() override { BuildTestGround(world, 1000); }

  void Run(float seconds) {
    const int frames = static_cast<int>(seconds / kDt + 0.5f);
    for (int i = 0; i < frames; ++i) world.Frame(kDt);
  }
  // Runs until `done` holds or `seconds` pass; returns the time taken (or -1).
  template <class Done>
  float RunUntil(float seconds, Done done) {
    const int frames = static_cast<int>(seconds / kDt + 0.5f);
    for (int i = 0; i < frames; ++i) {
      world.Frame(kDt);
      if (done()) return static_cast<float>(i + 1) * kDt;
    }
    return -1;
  }
  void Hold(const char* axis, float value) { world.input().SetAxisOverride(axis, value); }

  // The heading of an object on the ground plane, degrees, −180..180 from +z.
  static float Heading(const Object& o) { return DeltaAngle(0, o.transform.EulerAngles().y); }

  static constexpr float kDt = 0.02f;
  World world;
};

}  // namespace roam::platform::testing
