/*
 * Runs a timed overlay on two clocks: transitionTimestamp, an end time, decides whether the holder
 * is shown, and ShowTime, the seconds left, decides how full its images and sliders are. AddTime
 * sets both from TransitionTime, and OnLateFrame works from them each frame.
 */
#include "core/transition.h"

#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"

namespace roam {

using namespace roam::platform;

void Transition::AddTime() {
  transitionTimestamp = world().Time() + TransitionTime;
  ShowTime = TransitionTime;
}

void Transition::OnLateFrame() {
  // A transition of no length has nothing left to show (and must not divide by zero).
  NormalizedTime = TransitionTime > 0 ? ShowTime / TransitionTime : 0;
  if (world().input().GetKeyDown("H")) AddTime();  // a keyboard shortcut
  const double now = world().Time();
  if (now < transitionTimestamp) {
    if (TransitionHolder) TransitionHolder->SetActive(true);
    // Redraws at most once per UpdateRate, for example with 0.5 when 1.5 s of 3 are left.
    if (refreshTimestmp < now) {
      refreshTimestmp = now + UpdateRate;
      for (const auto& image : Bg) {
        if (image) image->SetFillAmount(NormalizedTime);
      }
      for (const auto& slider : TheSlider) {
        if (slider) slider->SetValue(NormalizedTime);
      }
    }
  } else if (TransitionHolder) {
    TransitionHolder->SetActive(false);
  }
  ShowTime -= world().DeltaTime();
}

void PlayTransition(Object& controller, float seconds) {
  Transition* transition = controller.GetComponent<Transition>();
  if (!transition) return;
  // The length goes in first because AddTime derives both clocks from it; it also stays as the
  // length for later AddTime calls.
  transition->TransitionTime = seconds;
  transition->AddTime();
}

void Transition::Reflect(Reflector& r) {
  r.Field("TransitionTime", TransitionTime);
  r.Field("ShowTime", ShowTime);
  r.Field("NormalizedTime", NormalizedTime);
  r.Field("TransitionHolder", TransitionHolder);
  r.Field("UpdateRate", UpdateRate);
  r.Call("AddTime", [this] { AddTime(); });
}

}  // namespace roam
