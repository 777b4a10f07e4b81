#pragma once

#include "platform/math/vec3.h"

namespace roam {

// Answers where the sea is. The sea is flat at height 0, so the answers depend on the
// point alone: they hold no state and may be asked from any thread (the sea's worker
// asks them off the game thread). They are asked once per vertex of the sea and of every
// hull each frame, so they live here, where the callers' loops can take them in.
struct WaterController {
  // Sea height under a point.
  static float GetWaveYPos(platform::Vec3, float) { return 0; }
  // How high the point lies above the sea; negative under water.
  static float DistanceToWater(platform::Vec3 position, float timeSinceStart) {
    return position.y - GetWaveYPos(position, timeSinceStart);
  }
};

}  // namespace roam
