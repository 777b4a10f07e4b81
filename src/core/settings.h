#pragma once

#include <array>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam::platform {
class Button;
class ColorGrading;
class Slider;
class Text;
}  // namespace roam::platform

namespace roam {

// The player's settings panel, reached from the pause menu: writes the first-run
// settings into the store, loads the panel's widgets from the store at start, and while
// the panel is open stores what the sliders say and applies the stored picture, frame
// counter and quality. The buttons only write keys.
class Settings : public platform::Component {
  ROAM_COMPONENT(Settings)
 public:
  platform::Ref<platform::Object> SettingsHud;
  platform::Ref<platform::Object> PauseHud;
  std::array<platform::Ref<platform::Button>, 3> QualityBtns;  // low, medium, high
  std::array<platform::Ref<platform::Button>, 2> FPSBtn;       // hide, show the counter
  std::array<platform::Ref<platform::Button>, 2> GameViewBtn;  // normal, stylised picture
  int WhichView = 0;
  int WhichQuality = 0;
  platform::Ref<platform::Slider> DistanceViewSlider;
  platform::Ref<platform::Slider> ObjDistanceViewSlider;
  platform::Ref<platform::Slider> VolumeSlider;
  platform::Ref<platform::Text> ViewDistanceText;
  platform::Ref<platform::Text> ObjViewDistanceText;
  platform::Ref<platform::Object> FpsShowText;
  platform::Ref<platform::Object> Tutorial;
  platform::Ref<platform::ColorGrading> StylizedGrading;

  void StylizedGameView();
  void NormalGameView();
  void ShowFps();
  void CloseFps();
  void LowQuality();
  void MediumQuality();
  void HighQuality();
  void DisableTutorial();
  void OpenSettingsHud();
  void OpenPauseHud();

  void OnStart() override;
  void OnFrame() override;
  void Reflect(platform::Reflector& reflector) override;

 private:
  void ApplyQuality();
  void ShowFrameCounter(bool shown);
  void UseStylizedPicture(bool stylized);
};

}  // namespace roam
