#pragma once

#include <string>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam {

// The keyboard's hand on the aircraft engine lever (the game manager's PlaneEngineSlider):
// holding UpKey pushes the lever up and DownKey pulls it back at a steady rate, so a desktop
// player can fly without the mouse. It moves the lever itself, which is what the aeroplane,
// the helicopter and the landing-gear brakes read. Touch builds drag the lever instead, and
// a hidden lever (on foot, or in a vehicle that does not fly) is left alone.
class EngineLeverKeys : public platform::Component {
  ROAM_COMPONENT(EngineLeverKeys)
 public:
  std::string UpKey = "R";
  std::string DownKey = "F";
  float Rate = 1;  // lever travel per second held: two seconds from fully back to fully up
  platform::Ref<platform::Object> KeysCaption;  // names the keys by the lever; desktop only

  void OnFrame() override;
  void Reflect(platform::Reflector& reflector) override;
};

}  // namespace roam
