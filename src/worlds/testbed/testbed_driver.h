#pragma once

#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam::platform {
class Joystick;
class Slider;
class Text;
}  // namespace roam::platform

namespace roam {

// The testbed's stand-in for the game: hands the keyboard to one vehicle at a time (Tab
// switches), points the follow camera at it and says on screen what is being driven.
class TestbedDriver : public platform::Component {
  ROAM_COMPONENT(TestbedDriver)
 public:
  std::vector<platform::Ref<platform::Object>> Vehicles;
  platform::Ref<platform::Object> TheCamera;
  platform::Ref<platform::Text> TheLabel;
  // Touch controls, built on handheld devices: the move stick drives the cars, the flight
  // sticks and the engine slider fly the aeroplane and the helicopter.
  platform::Ref<platform::Joystick> TheMoveStick;
  platform::Ref<platform::Object> ThePlaneDirections;
  platform::Ref<platform::Joystick> TheFlightStick;
  platform::Ref<platform::Slider> TheEngineSlider;
  int Selected = 0;

  void Next();  // the button handler behind Tab
  void OnStart() override;
  void OnFrame() override;
  void Reflect(platform::Reflector& reflector) override;

 private:
  void Hand(platform::Object& vehicle, bool driven);
  void FeedTouchControls(platform::Object& vehicle);
  bool Flies(const platform::Object& vehicle) const;
  std::string Describe(platform::Object& vehicle) const;
};

}  // namespace roam
