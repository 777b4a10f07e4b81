/*
 * Sea height is zero everywhere, so a point's distance to water equals its y.
 */
#include "water/water_controller.h"

namespace roam {

float WaterController::GetWaveYPos(platform::Vec3, float) {
  return 0;
}

float WaterController::DistanceToWater(platform::Vec3 position, float timeSinceStart) {
  return position.y - GetWaveYPos(position, timeSinceStart);
}

}  // namespace roam
