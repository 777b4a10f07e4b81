/*
 * Moves a knob widget to match a stick's deflection: with travel 70, a reading of (0.5, 0) puts it
 * 35 units right. Without a stick or RectTransform it stays put.
 */
#include "platform/controllers/joystick_knob.h"

#include "platform/scene/reflection.h"
#include "platform/ui/joystick.h"
#include "platform/ui/rect_transform.h"

namespace roam::platform {

void JoystickKnob::OnFrame() {
  const Joystick* source = stick.Get();
  RectTransform* rect = object().GetComponent<RectTransform>();
  if (!source || !rect) return;
  rect->anchoredPosition = source->Direction() * travel;
}

void JoystickKnob::Reflect(Reflector& r) {
  r.Field("stick", stick);
  r.Field("travel", travel);
}

}  // namespace roam::platform
