/*
 * Keeps the player's settings in the world's store and applies them to the game. The picture,
 * counter and quality methods only write a key; while the panel is open, OnFrame reads the keys
 * back, marks the current choices and applies them. Sliders go the other way: OnFrame copies their
 * values into the store. OnStart therefore has to load the sliders from the store before the panel
 * is first polled, or their initial values would overwrite the saved ones.
 */
#include "core/settings.h"

#include "core/shown.h"
#include "platform/math/mathf.h"
#include "platform/math/number_format.h"
#include "platform/render/color_grading.h"
#include "platform/render/quality_settings.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace roam {

namespace {

void SetSlider(const platform::Ref<platform::Slider>& slider, float value) {
  if (slider) slider->SetValue(value);
}

// The button of the current choice is the one that cannot be pressed.
template <std::size_t N>
void MarkChoice(const std::array<platform::Ref<platform::Button>, N>& buttons, std::size_t chosen) {
  // With three buttons and chosen 1, buttons 0 and 2 stay pressable and 1 does not; unset buttons
  // are skipped.
  for (std::size_t i = 0; i < N; ++i) {
    if (buttons[i]) buttons[i]->interactable = i != chosen;
  }
}

// Rounds to whole metres: 499.6 reads "500 M".
std::string Metres(float value) {
  return platform::FormatInt(platform::RoundToInt(value)) + " M";
}

}  // namespace

void Settings::OnStart() {
  platform::Store& store = world().store();
  // "Begin" is the first-run mark: it is stored as 1 along with the defaults, so later starts keep
  // the player's own values and do not bring up the tutorial.
  if (store.GetFloat("Begin") == 0.0f) {
    store.SetInt("GameView", 0);
    store.SetInt("Quality", 3);
    store.SetFloat("Begin", 1.0f);
    store.SetFloat("MusicVolume", 0.5f);
    SetShown(Tutorial, true);
    store.SetFloat("ViewDistance", 5000);
    store.SetFloat("ObjectDistance", 500);
    WhichQuality = store.GetInt("Quality");
  }
  SetSlider(ObjDistanceViewSlider, store.GetFloat("ObjectDistance"));
  WhichView = store.GetInt("GameView");
  WhichQuality = store.GetInt("Quality");
  SetSlider(DistanceViewSlider, store.GetFloat("ViewDistance"));
  SetSlider(VolumeSlider, store.GetFloat("MusicVolume"));
  ApplyQuality();
  ShowFrameCounter(store.GetInt("FPS") != 0);
  UseStylizedPicture(store.GetInt("GameView") != 0);
}

void Settings::OnFrame() {
  // Also stops when a parent of the panel is hidden; the sliders are then not copied into the
  // store.
  if (!SettingsHud || !SettingsHud->ActiveInHierarchy()) return;
  platform::Store& store = world().store();
  // MusicManager reads this key every frame, so a drag changes the music while the panel is still
  // open.
  if (VolumeSlider) store.SetFloat("MusicVolume", VolumeSlider->Value());

  const bool fps = store.GetInt("FPS") != 0;
  MarkChoice(FPSBtn, fps ? 1 : 0);
  ShowFrameCounter(fps);
  const bool stylized = store.GetInt("GameView") != 0;
  UseStylizedPicture(stylized);
  MarkChoice(GameViewBtn, stylized ? 1 : 0);

  // The labels show what was stored in the previous frame.
  if (ViewDistanceText) ViewDistanceText->text = Metres(store.GetFloat("ViewDistance"));
  if (ObjViewDistanceText) ObjViewDistanceText->text = Metres(store.GetFloat("ObjectDistance"));
  if (DistanceViewSlider) store.SetFloat("ViewDistance", DistanceViewSlider->Value());
  if (ObjDistanceViewSlider) store.SetFloat("ObjectDistance", ObjDistanceViewSlider->Value());

  WhichQuality = store.GetInt("Quality");
  ApplyQuality();
  // A level without a button of its own leaves the buttons as they are.
  switch (WhichQuality) {
    // Stored levels 0, 3 and 5, the values the three quality methods write, belong to buttons 0, 1
    // and 2.
    case 0:
      MarkChoice(QualityBtns, 0);
      break;
    case 3:
      MarkChoice(QualityBtns, 1);
      break;
    case 5:
      MarkChoice(QualityBtns, 2);
      break;
    default:
      break;
  }
}

// Works from the member, not the store: callers refresh WhichQuality from the "Quality" key first.
void Settings::ApplyQuality() {
  world().GetService<platform::QualitySettings>().SetQualityLevel(WhichQuality);
}

void Settings::ShowFrameCounter(bool shown) {
  SetShown(FpsShowText, shown);
}

void Settings::UseStylizedPicture(bool stylized) {
  if (StylizedGrading) StylizedGrading->SetEnabled(stylized);
}

void Settings::StylizedGameView() {
  world().store().SetInt("GameView", 1);
}

void Settings::NormalGameView() {
  world().store().SetInt("GameView", 0);
}

void Settings::ShowFps() {
  world().store().SetInt("FPS", 1);
}

void Settings::CloseFps() {
  world().store().SetInt("FPS", 0);
}

void Settings::LowQuality() {
  world().store().SetInt("Quality", 0);
}

void Settings::MediumQuality() {
  world().store().SetInt("Quality", 3);
}

void Settings::HighQuality() {
  world().store().SetInt("Quality", 5);
}

// Hides the tutorial without writing a key; on later starts the first-run mark is what keeps
// OnStart from showing it.
void Settings::DisableTutorial() {
  SetShown(Tutorial, false);
}

// Swaps the two panels; OnFrame begins storing and applying settings once SettingsHud is active,
// and OpenPauseHud ends that again.
void Settings::OpenSettingsHud() {
  SetShown(SettingsHud, true);
  SetShown(PauseHud, false);
}

void Settings::OpenPauseHud() {
  SetShown(SettingsHud, false);
  SetShown(PauseHud, true);
}

// The names are plain strings, so renaming a member or method in C++ does not change what it is
// registered as.
void Settings::Reflect(platform::Reflector& r) {
  r.Field("SettingsHud", SettingsHud);
  r.Field("PauseHud", PauseHud);
  r.Field("WhichView", WhichView);
  r.Field("WhichQuality", WhichQuality);
  r.Field("DistanceViewSlider", DistanceViewSlider);
  r.Field("ObjDistanceViewSlider", ObjDistanceViewSlider);
  r.Field("VolumeSlider", VolumeSlider);
  r.Field("ViewDistanceText", ViewDistanceText);
  r.Field("ObjViewDistanceText", ObjViewDistanceText);
  r.Field("FpsShowText", FpsShowText);
  r.Field("Tutorial", Tutorial);
  r.Field("StylizedGrading", StylizedGrading);
  r.Call("StylizedGameView", [this] { StylizedGameView(); });
  r.Call("NormalGameView", [this] { NormalGameView(); });
  r.Call("ShowFps", [this] { ShowFps(); });
  r.Call("CloseFps", [this] { CloseFps(); });
  r.Call("LowQuality", [this] { LowQuality(); });
  r.Call("MediumQuality", [this] { MediumQuality(); });
  r.Call("HighQuality", [this] { HighQuality(); });
  r.Call("DisableTutorial", [this] { DisableTutorial(); });
  r.Call("OpenSettingsHud", [this] { OpenSettingsHud(); });
  r.Call("OpenPauseHud", [this] { OpenPauseHud(); });
}

}  // namespace roam
