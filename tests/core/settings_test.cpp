/*
 * Runs the game controller's settings panel inside a whole game world and checks what it reads
 * from the store, writes back and shows. A test may seed the store through a callback; the keys
 * are in place before the world is built, so the first frame meets them as a returning player's
 * would. Button methods and sliders take effect by way of stored keys, so the tests run frames
 * between such an action and its check. Much of that work waits until the panel is open, which
 * OpenPanel arranges.
 */
#include "core/settings.h"

#include <gtest/gtest.h>

#include "game_fixture.h"
#include "platform/render/color_grading.h"
#include "platform/render/quality_settings.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace roam {
namespace {

using namespace roam::platform;
using roam::testing::GameWorld;

// The store's log, made before the world that opens the store.
struct StoreLog {
  // Bases are built in the order listed and destroyed in reverse, so the log also outlives the
  // world; as a member of SettingsWorld it would be built too late and destroyed too early.
  Log log;
};

// The settings panel of the game controller, with a colour-grading effect to switch.
struct SettingsWorld : StoreLog, GameWorld {
  explicit SettingsWorld(std::function<void(Store&)> stored = {})
      : GameWorld(
            [](World& w) {
              // The effect has to be attached to the panel here, because the tests read
              // StylizedGrading without a null check.
              Object& camera = w.CreateObject("MainCamera");
              auto* settings = w.FindWithTag("GameController")->GetComponent<roam::Settings>();
              settings->StylizedGrading = &camera.AddComponent<ColorGrading>();
            },
            Options(log, stored)) {}

  // Static because it runs while the bases are still being built. Seeding happens on the open
  // store before it is handed to the world; an empty callback leaves the store as opened, which is
  // the fresh install.
  static WorldOptions Options(Log& log, const std::function<void(Store&)>& stored) {
    WorldOptions options;
    options.store = Store::Open(":memory:", log);
    if (stored) stored(*options.store);
    return options;
  }
  roam::Settings& Panel() {
    return *world.FindWithTag("GameController")->GetComponent<roam::Settings>();
  }
  int Quality() { return world.GetService<QualitySettings>().GetQualityLevel(); }
  void OpenPanel() {
    Manager().PauseToggle();
    Panel().OpenSettingsHud();
  }
};

// The choice in force is the button that cannot be pressed: low, medium and high are indices 0, 1
// and 2, so low reads {false, true, true}.
std::array<bool, 3> QualityButtons(roam::Settings& s) {
  return {s.QualityBtns[0]->interactable, s.QualityBtns[1]->interactable,
          s.QualityBtns[2]->interactable};
}

TEST(SettingsPanelTest, FreshInstallWritesTheFirstRunSettingsAndShowsTheTutorial) {
  SettingsWorld game;
  game.Frames(1);
  Store& store = game.world.store();
  EXPECT_EQ(store.GetFloat("Begin"), 1.0f);
  EXPECT_TRUE(store.HoldsFloat("Begin"));
  EXPECT_EQ(store.GetInt("GameView"), 0);
  EXPECT_EQ(store.GetInt("Quality"), 3);
  EXPECT_EQ(store.GetFloat("MusicVolume"), 0.5f);
  EXPECT_EQ(store.GetFloat("ViewDistance"), 5000);
  EXPECT_EQ(store.GetFloat("ObjectDistance"), 500);
  // Six is the number of keys read above, so GameView counts as written, though its zero alone
  // would not prove it.
  EXPECT_EQ(store.Size(), 6u);  // no frame counter key, no progress
  roam::Settings& s = game.Panel();
  EXPECT_TRUE(s.Tutorial->ActiveSelf());
  EXPECT_FALSE(s.FpsShowText->ActiveSelf());
  EXPECT_FALSE(s.StylizedGrading->Enabled());
  EXPECT_EQ(game.Quality(), 3);
  EXPECT_FLOAT_EQ(s.VolumeSlider->Value(), 0.5f);
  EXPECT_FLOAT_EQ(s.DistanceViewSlider->Value(), 5000);
  EXPECT_FLOAT_EQ(s.ObjDistanceViewSlider->Value(), 500);
}

TEST(SettingsPanelTest, StoredSettingsAreKeptAndLoadedIntoThePanel) {
  SettingsWorld game([](Store& store) {
    // Begin at 1 stands for a first run already done. The values below all differ from the
    // first-run ones, so an overwrite would show.
    store.SetFloat("Begin", 1.0f);
    store.SetInt("Quality", 5);
    store.SetInt("GameView", 1);
    store.SetInt("FPS", 1);
    store.SetFloat("MusicVolume", 0.25f);
    store.SetFloat("ViewDistance", 1200);
    store.SetFloat("ObjectDistance", 300);
  });
  game.Frames(1);
  roam::Settings& s = game.Panel();
  EXPECT_EQ(game.world.store().GetInt("Quality"), 5);
  EXPECT_EQ(game.world.store().GetFloat("ViewDistance"), 1200);
  EXPECT_FALSE(s.Tutorial->ActiveSelf());
  EXPECT_TRUE(s.FpsShowText->ActiveSelf());
  EXPECT_TRUE(s.StylizedGrading->Enabled());
  EXPECT_EQ(game.Quality(), 5);
  EXPECT_EQ(s.WhichView, 1);
  EXPECT_FLOAT_EQ(s.VolumeSlider->Value(), 0.25f);
  EXPECT_FLOAT_EQ(s.DistanceViewSlider->Value(), 1200);
  EXPECT_FLOAT_EQ(s.ObjDistanceViewSlider->Value(), 300);
}

TEST(SettingsPanelTest, QualityButtonsTakeEffectWhileThePanelIsOpen) {
  SettingsWorld game;
  game.Frames(1);
  roam::Settings& s = game.Panel();
  s.HighQuality();
  game.Frames(1);
  EXPECT_EQ(game.Quality(), 3);  // the panel is closed: only the key changed
  game.OpenPanel();
  game.Frames(1);
  // The key written while the panel was closed is picked up by the first open frame, with no
  // second press: 3 becomes 5.
  EXPECT_EQ(game.Quality(), 5);
  EXPECT_EQ(QualityButtons(s), (std::array<bool, 3>{true, true, false}));
  s.LowQuality();
  game.Frames(1);
  EXPECT_EQ(game.Quality(), 0);
  EXPECT_EQ(QualityButtons(s), (std::array<bool, 3>{false, true, true}));
  s.MediumQuality();
  game.Frames(1);
  EXPECT_EQ(QualityButtons(s), (std::array<bool, 3>{true, false, true}));
  // A level of no button is applied as it stands and leaves the buttons alone.
  game.world.store().SetInt("Quality", 4);
  game.Frames(1);
  EXPECT_EQ(game.Quality(), 4);
  EXPECT_EQ(QualityButtons(s), (std::array<bool, 3>{true, false, true}));
}

TEST(SettingsPanelTest, PictureAndFrameCounterButtonsSwitchWhileThePanelIsOpen) {
  SettingsWorld game;
  game.OpenPanel();
  game.Frames(1);
  roam::Settings& s = game.Panel();
  // In both button pairs index 0 is the plain choice and index 1 the switched-on one; the one in
  // force is not interactable.
  EXPECT_FALSE(s.GameViewBtn[0]->interactable);
  EXPECT_TRUE(s.GameViewBtn[1]->interactable);
  s.StylizedGameView();
  s.ShowFps();
  game.Frames(1);
  EXPECT_TRUE(s.StylizedGrading->Enabled());
  EXPECT_TRUE(s.FpsShowText->ActiveSelf());
  EXPECT_TRUE(s.GameViewBtn[0]->interactable);
  EXPECT_FALSE(s.GameViewBtn[1]->interactable);
  EXPECT_TRUE(s.FPSBtn[0]->interactable);
  EXPECT_FALSE(s.FPSBtn[1]->interactable);
  s.NormalGameView();
  s.CloseFps();
  game.Frames(1);
  EXPECT_FALSE(s.StylizedGrading->Enabled());
  EXPECT_FALSE(s.FpsShowText->ActiveSelf());
}

TEST(SettingsPanelTest, SlidersAreStoredEachFrameAndTheLabelsFollowAFrameLater) {
  SettingsWorld game;
  game.Frames(1);
  roam::Settings& s = game.Panel();
  s.DistanceViewSlider->SetValue(1234.5f);
  s.VolumeSlider->SetValue(0.8f);
  game.Frames(1);
  EXPECT_EQ(game.world.store().GetFloat("ViewDistance"), 5000);  // panel closed
  game.OpenPanel();
  game.Frames(1);
  EXPECT_EQ(game.world.store().GetFloat("ViewDistance"), 1234.5f);
  EXPECT_EQ(game.world.store().GetFloat("MusicVolume"), 0.8f);
  // The labels still come from the distances stored before this frame, so they show 5000 although
  // the store already holds 1234.5.
  EXPECT_EQ(s.ViewDistanceText->text, "5000 M");
  EXPECT_EQ(s.ObjViewDistanceText->text, "500 M");
  game.Frames(1);
  EXPECT_EQ(s.ViewDistanceText->text, "1234 M");  // halves round to even
  s.OpenPauseHud();
  EXPECT_FALSE(s.SettingsHud->ActiveSelf());
  EXPECT_TRUE(s.PauseHud->ActiveSelf());
}

TEST(SettingsPanelTest, ResetProgressWritesTheFirstRunSettingsAgain) {
  SettingsWorld game([](Store& store) {
    store.SetFloat("Begin", 1.0f);
    store.SetInt("Quality", 5);
    store.SetInt("FPS", 1);
    store.SetInt("TotalMoney", 9000);
    store.SetInt("7Bought", 1);
  });
  game.Frames(1);
  game.Manager().ResetProgres();
  game.Frames(2);
  Store& store = game.world.store();
  EXPECT_EQ(store.GetInt("Quality"), 3);
  EXPECT_EQ(store.GetInt("FPS"), 0);
  EXPECT_EQ(store.GetInt("TotalMoney"), 0);
  EXPECT_EQ(store.GetInt("7Bought"), 0);
  EXPECT_EQ(store.GetFloat("Begin"), 1.0f);
  // Six keys again means FPS, TotalMoney and 7Bought were removed, not stored as zero, when the
  // first-run values were written.
  EXPECT_EQ(store.Size(), 6u);
  EXPECT_TRUE(game.Panel().Tutorial->ActiveSelf());
}

}  // namespace
}  // namespace roam
