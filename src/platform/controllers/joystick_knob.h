#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam::platform {

class Joystick;
class Reflector;

// Shows where an on-screen stick is pushed: each frame it places its own widget (the
// knob, a child of the stick) at the stick's reading times `travel` canvas units from the
// centre.
class JoystickKnob : public Component {
  ROAM_COMPONENT(JoystickKnob)
 public:
  Ref<Joystick> stick;
  float travel = 70;

  void OnFrame() override;
  void Reflect(Reflector& reflector) override;
};

}  // namespace roam::platform
