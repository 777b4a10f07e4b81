#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam {

class GameManager;
class controlHub;

// Fills the motorbikes' shared controlHub from the on-screen buttons on a handheld device,
// or from the keys: throttle and brake, steer, the rider's lean (F/V forward and back, E/Q
// right and left), ESP (Z), restart (R, in place; with right Shift at the start position;
// X holds the request) and reverse (C). The throttle stops just short of the wheelie
// threshold unless the wheelie toggle (or the key 2) asks for one. It must be made before
// the bikes: the bikes' managers add their own requests after it in each frame.
class keyboardControls : public platform::Component {
  ROAM_COMPONENT(keyboardControls)
 public:
  platform::Ref<controlHub> outsideControls;
  platform::Ref<GameManager> TheMan;

  // Full throttle over this is 0.899, below a wheelie's 0.9; braking keeps its full range.
  static constexpr float kThrottleScale = 1.112f;

  void OnStart() override;
  void OnFrame() override;
  // The reverse key is a one-shot request: each press reaches exactly one physics step.
  void OnPhysicsStep() override;
  void Reflect(platform::Reflector& reflector) override;

 private:
  bool Touch() const;
};

}  // namespace roam
