#pragma once

#include "platform/scene/component.h"

namespace roam {

// The one control record every motorbike reads, on the object named "gameScenario":
// keyboardControls fills it from the touch buttons or the keys, BikeManager adds the rear
// brake and restart requests, and each BikeController acts on it in its physics step.
// Braking, lean and the requests therefore reach every active bike; only engine torque
// and steering are gated by each bike's own PlayerOn.
class controlHub : public platform::Component {
  ROAM_COMPONENT(controlHub)
 public:
  float Vertical = 0;  // throttle (> 0, above 0.9 a wheelie) and front brake (< 0)
  float Horizontal = 0;
  float VerticalMassShift = 0;    // rider leaning forward (> 0) or back (< 0)
  float HorizontalMassShift = 0;  // rider leaning left (< 0) or right (> 0)
  bool ESPMode = false;
  bool rearBrakeOn = false;
  bool restartBike = false;
  bool fullRestartBike = false;  // restart at the fixed start position instead of in place
  bool reverse = false;          // one-shot: consumed by the first bike at rest that acts on it

  // The record on "gameScenario", or null in a world without motorbikes.
  static controlHub* Find(const platform::World& world);

  void Reflect(platform::Reflector& reflector) override;
};

}  // namespace roam
