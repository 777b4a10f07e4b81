#pragma once

#include "platform/math/vec3.h"

namespace roam {

// Answers where the sea is. The sea is flat at height 0, so the answers depend on the
// point alone: they hold no state and may be asked from any thread (the sea's worker
// asks them off the game thread).
struct WaterController {
  // Sea height under a point.
  static float GetWaveYPos(platform::Vec3 position, float timeSinceStart);
  // How high the point lies above the sea; negative under water.
  static float DistanceToWater(platform::Vec3 position, float timeSinceStart);
};

}  // namespace roam
