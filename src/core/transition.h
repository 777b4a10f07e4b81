#pragma once

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam::platform {
class Image;
class Slider;
}  // namespace roam::platform

namespace roam {

// A timed overlay that covers teleports and camera changes: its images and sliders run
// from full to empty over the transition's length, refreshed ten times a second.
class Transition : public platform::Component {
  ROAM_COMPONENT(Transition)
 public:
  float TransitionTime = 3;  // length of the next transition; callers set it first
  float ShowTime = 0;        // time left, counted down by frame deltas
  float NormalizedTime = 0;  // 1 at the start, 0 at the end
  platform::Ref<platform::Object> TransitionHolder;
  std::vector<platform::Ref<platform::Image>> Bg;
  std::vector<platform::Ref<platform::Slider>> TheSlider;
  float UpdateRate = 0.1f;

  // Starts a transition of TransitionTime (restarts a running one).
  void AddTime();

  void OnLateFrame() override;
  void Reflect(platform::Reflector& reflector) override;

 private:
  double transitionTimestamp = 0;
  double refreshTimestmp = 0;
};

// Starts a transition of `seconds` on the Transition of `controller` (the game controller);
// skipped where it has none.
void PlayTransition(platform::Object& controller, float seconds);

// Starts a transition of `seconds` on the Transition of `controller` (the game controller);
// skipped where it has none.
void PlayTransition(platform::Object& controller, float seconds);

}  // namespace roam
