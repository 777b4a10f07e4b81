#pragma once

#include "platform/scene/component.h"
#include "platform/ui/ui_event.h"

namespace roam::platform {

class Reflector;

// An on-screen button over its object's rectangle. A press that begins on it (a touch or
// the left mouse button, see UiSystem) calls onPointerDown and then onClick; the end of
// that press calls onPointerUp, wherever it ends, and so does the button disappearing
// while held, so a hold flag never sticks. A button that is not interactable, or not
// shown, takes no presses.
class Button : public Component {
  ROAM_COMPONENT(Button)
 public:
  bool interactable = true;
  UiEvent onClick;
  UiEvent onPointerDown;
  UiEvent onPointerUp;

  // Calls onClick when the button is live and interactable.
  void Click();
  bool IsPressed() const { return pressed_; }

  // Engine side (UiSystem): a press began on the button / the press ended.
  void PointerDown();
  void PointerUp();

  void OnEnable() override;
  void OnDisable() override;
  void Reflect(Reflector& reflector) override;

 private:
  bool pressed_ = false;
};

}  // namespace roam::platform
