#include "core/game_controller.h"

#include <array>
#include <string>

#include "core/engine_lever_keys.h"
#include "core/frame_counter.h"
#include "core/game_manager.h"
#include "core/interface_builder.h"
#include "core/music_manager.h"
#include "core/settings.h"
#include "core/transition.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/low_pass_filter.h"
#include "platform/controllers/on_screen_sticks.h"
#include "platform/controllers/vehicle_kits.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "progression/card_move.h"
#include "progression/cards_show.h"
#include "progression/g_ads.h"
#include "progression/rewarded_ads_placement.h"
#include "progression/shop.h"
#include "progression/shop_camera.h"
#include "progression/start_vehicle.h"
#include "progression/vehicle_shop.h"
#include "world/env_effects.h"
#include "world/rotate.h"

namespace roam {

using namespace roam::platform;
using namespace roam::screen;

namespace {

// Where the throttle block sits for the vehicles the game knows: on the right, its lower edge
// a little above the bottom seventh of the screen, where the motorbike writes its speed and
// gear (in fractions of the screen, so at every shape of screen).
constexpr Vec2 kCarGasAnchor{1, 0.15f};
constexpr Vec2 kCarGas{-160, 60};
// The small buttons down the left, under the health bars: row 0 at the top.
constexpr Vec2 kSmallButton{100, 44};
constexpr Vec2 LeftColumn(int row) {
  return Vec2(60, -128 - 50 * static_cast<float>(row));
}

void BuildOnFootControls(InterfaceBuilder& ui, World& world, Object& root, GameManager& m) {
  Object& moveControl = ui.Group(root, "MoveAnalogControl");
  BuildMoveStick(world, moveControl);
  m.MoveAnalogControl = &moveControl;
  // Along the bottom right of centre, clear of the throttle block and the fire button; always
  // shown, so it stands where nothing else goes.
  BuildLookStick(world, root, StickPlace{kBottomRight, Vec2(-405, 165), 180});

  Object& playerPart = ui.Group(root, "PlayerPart");
  m.PlayerPart = &playerPart;
  // Under the right thumb, right of the look stick: fire in the corner, run and aim beside
  // it, the weapon above it.
  Button& run = ui.Tap(playerPart, "RunButton", "Run", "GameManager.ToggleRun", kBottomRight,
                       Vec2(-235, 55), Vec2(140, 60));
  m.RunShowImg = &ui.Lamp(run, "RunShowImg");
  Button& aim = ui.Tap(playerPart, "AimButton", "Aim", "GameManager.ToggleAim", kBottomRight,
                       Vec2(-235, 130), Vec2(140, 60));
  m.AimShowImg = &ui.Lamp(aim, "AimShowImg");
  ui.Hold(playerPart, "ShootButton", "Fire", "GameManager.ShootDown", "GameManager.ShootUp",
          kBottomRight, Vec2(-85, 85), Vec2(130, 130));
  // The weapon button shows the slot it has chosen.
  Button& weapon = ui.Tap(playerPart, "WeaponButton", "0", "GameManager.ChangeWeapon", kBottomRight,
                          Vec2(-85, 200), Vec2(100, 60));
  m.WeaponText = FindTextInChildren(weapon.object());
}

void BuildVehicleControls(InterfaceBuilder& ui, World& world, Object& root, GameManager& m) {
  Object& touch = ui.Group(root, "VehicleTouchControl");
  m.VehicleTouchControl = &touch;

  Object& directions = ui.Group(touch, "CarDirections");
  m.CarDirections = &directions;
  ui.Hold(directions, "LeftButton", "<", "GameManager.LeftDown", "GameManager.LeftUp", kBottomLeft,
          Vec2(90, 80), Vec2(150, 110));
  ui.Hold(directions, "RightButton", ">", "GameManager.RightDown", "GameManager.RightUp",
          kBottomLeft, Vec2(250, 80), Vec2(150, 110));

  // Flying, the sticks take the corners that steering and throttle leave free.
  m.PlaneDirections =
      BuildPlaneDirections(world, touch, StickPlace{kBottomRight, Vec2(-130, 115), 210},
                           StickPlace{kBottomLeft, Vec2(150, 150), 200})
          .planeDirections;

  // The throttle block slides between the two marks. The vehicles the game knows keep it
  // on the right above the bottom strip, where the motorbike writes its speed and gear;
  // anything else gets it down in the corner.
  m.CarGasPos = &ui.Marker(touch, "CarGasPos", kCarGasAnchor, kCarGas);
  m.ChopperGasPos = &ui.Marker(touch, "ChopperGasPos", kBottomRight, Vec2(kCarGas.x, 65));
  Object& gas = ui.Widget(touch, "GasHolder", kCarGasAnchor, Vec2(300, 110), kCarGas);
  m.GasHolder = &gas;
  ui.Hold(gas, "AccelerateButton", "Gas", "GameManager.AcceDown", "GameManager.AcceUp",
          kBottomRight, Vec2(-70, 55), Vec2(140, 110));
  ui.Hold(gas, "BrakeButton", "Brake", "GameManager.DeccelerateDown", "GameManager.DeccelerateUp",
          kBottomLeft, Vec2(70, 55), Vec2(140, 110));

  Object& vehiclePart = ui.Group(root, "VehiclePart");
  m.VehiclePart = &vehiclePart;
  // The toggles stand right of the steering buttons, leaving the view above the throttle
  // block free for taps on the world (the rope's targets).
  m.HandbrakeShow = &ui.ToggleGroup(vehiclePart, "HandbrakePart", m.HandbrakePart, "Handbrake",
                                    "GameManager.HandbrakeToggle", Vec2(405, 55), "HandbrakeShow");
  m.ReverseBikeEffect =
      &ui.ToggleGroup(vehiclePart, "ReverseUI", m.ReverseUI, "Reverse", "GameManager.ToggleReverse",
                      Vec2(405, 205), "ReverseBikeEffect");
  m.WheelieShow = &ui.ToggleGroup(vehiclePart, "WheeliePart", m.WheeliePart, "Wheelie",
                                  "GameManager.WheelieToggle", Vec2(405, 130), "WheelieShow");
  // The service buttons down the left under the health bars, each meter beside its button.
  ui.Tap(vehiclePart, "BoostButton", "Boost", "GameManager.BoostVehicle", kTopLeft, LeftColumn(0),
         kSmallButton);
  m.BoostFill = &ui.Meter(vehiclePart, "BoostFill", kTopLeft, Vec2(160, 16),
                          LeftColumn(0) + Vec2(150, 0), kMeterColour);
  ui.Tap(vehiclePart, "FixButton", "Fix", "GameManager.FixCar", kTopLeft, LeftColumn(1),
         kSmallButton);
  m.FixImgFill = &ui.Meter(vehiclePart, "FixImgFill", kTopLeft, Vec2(160, 16),
                           LeftColumn(1) + Vec2(150, 0), kMeterColour);
  ui.Tap(vehiclePart, "TowButton", "Tow", "GameManager.RepairPickup", kTopLeft, LeftColumn(2),
         kSmallButton);
  m.ShowFixImgFill =
      &ui.Meter(vehiclePart, "ShowFixImgFill", kBottom, Vec2(280, 16), Vec2(0, 215), kOnColour);

  Object& actions = ui.Group(root, "VehicleActionsPart");
  m.VehicleActionsPart = &actions;
  ui.Hold(actions, "EnterButton", "Enter / Exit", "GameManager.EnterDown", "GameManager.EnterUp",
          kBottom, Vec2(0, 60), Vec2(200, 80));

  Object& grapple = ui.Widget(root, "GrappleUI", kTopLeft, kSmallButton, LeftColumn(3));
  m.GrappleUI = &grapple;
  grapple.AddComponent<Image>().color = Color(0.1f, 0.1f, 0.12f, 0.6f);
  grapple.AddComponent<Button>().onClick.AddListener("GameManager.GrappleToggle");
  ui.Label(grapple, "Caption", "Rope");
  m.GrappleOn = &ui.Picture(grapple, "GrappleOn", kTop, kLampSize, kLampOffset, kOnColour).object();
  m.GrappleOff =
      &ui.Picture(grapple, "GrappleOff", kTop, kLampSize, kLampOffset, kOffColour).object();

  Object& trailer = ui.Group(root, "TrailerUI");
  m.TrailerUI = &trailer;
  m.EngagePart = &ui.Tap(trailer, "EngagePart", "Hitch", "GameManager.EngageTrailer", kBottom,
                         Vec2(-80, 150), Vec2(140, 60))
                      .object();
  m.DiseEngagePart = &ui.Tap(trailer, "DiseEngagePart", "Unhitch", "GameManager.DisEngageTrailer",
                             kBottom, Vec2(70, 150), Vec2(140, 60))
                          .object();

  Slider& engine =
      ui.Bar(root, "PlaneEngineSlider", kBottomRight, Vec2(50, 250), Vec2(-280, 155), -1, 1, false);
  engine.direction = SliderDirection::BottomToTop;
  engine.SetValue(0);
  m.PlaneEngineSlider = &engine;
  // The keys that work the lever, at its two ends.
  EngineLeverKeys& keys = root.AddComponent<EngineLeverKeys>();
  Object& caption = ui.Group(engine.object(), "KeysCaption");
  ui.Label(ui.Widget(caption, "Up", kTop, Vec2(50, 30), Vec2(0, -15)), "Label", keys.UpKey, 20);
  ui.Label(ui.Widget(caption, "Down", kBottom, Vec2(50, 30), Vec2(0, 15)), "Label", keys.DownKey,
           20);
  keys.KeysCaption = &caption;
}

// The bars stand a little below the top edge, clear of the window's own line of text in
// the corner.
void BuildReadouts(InterfaceBuilder& ui, Object& root, GameManager& m) {
  m.HealthSlider =
      &ui.Gauge(root, "HealthSlider", kTopLeft, Vec2(300, 30), Vec2(170, -48), 0, 100, true);
  m.VehicleHealthSlider =
      &ui.Gauge(root, "VehicleHealthSlider", kTopLeft, Vec2(300, 30), Vec2(170, -86), 0, 1, true);
  // Shown by the HUD when a driven vehicle's engine dies, and left up on foot.
  Object& dead = ui.Widget(root, "EngineDeadWarning", kTopLeft, Vec2(300, 30), Vec2(170, -86));
  dead.AddComponent<Image>().color = Color(0.55f, 0.05f, 0.05f, 0.9f);
  ui.Label(dead, "Label", "ENGINE DEAD", 22);
  dead.SetActive(false);
  m.EngineDeadWarning = &dead;
  // Over the middle, clear of a challenge's clock and stars.
  m.EngineWaterSlider =
      &ui.Gauge(root, "EngineWaterSlider", kCentre, Vec2(400, 24), Vec2(0, 85), 0, 10, false);
  ui.Label(m.EngineWaterSlider->object(), "Label", "Sinking: back on land in a moment", 18);

  m.AmmoText = &ui.Label(root, "AmmoText", "", 24);
  m.AmmoText->object().GetComponent<RectTransform>()->Place(kTop, Vec2(180, 40), Vec2(-190, -40));
  Image& reload = ui.Meter(root, "ReloadIMG", kCentre, Vec2(90, 90), Vec2(0, -140), kMeterColour);
  reload.fillMethod = FillMethod::Radial360;
  ui.Label(reload.object(), "Label", "", 20);
  m.ReloadIMG = &reload;
}

// Four short white strokes round the middle of the screen, with a gap where the target shows.
void BuildAimCrosshair(InterfaceBuilder& ui, Object& root, GameManager& m) {
  Object& cross = ui.Widget(root, "AimCrosshair", kCentre, Vec2(40, 40), Vec2());
  const Color white(1, 1, 1, 0.85f);
  constexpr float kStroke = 12;
  constexpr float kGap = 5 + kStroke / 2;
  ui.Picture(cross, "Left", kCentre, Vec2(kStroke, 2), Vec2(-kGap, 0), white);
  ui.Picture(cross, "Right", kCentre, Vec2(kStroke, 2), Vec2(kGap, 0), white);
  ui.Picture(cross, "Up", kCentre, Vec2(2, kStroke), Vec2(0, kGap), white);
  ui.Picture(cross, "Down", kCentre, Vec2(2, kStroke), Vec2(0, -kGap), white);
  cross.SetActive(false);
  m.AimCrosshair = &cross;
}

void BuildMapPanels(InterfaceBuilder& ui, Object& root, GameManager& m) {
  Object& small = ui.Widget(root, "SmallMapHud", kTopRight, Vec2(200, 200), Vec2(-120, -130));
  m.SmallMapHud = &small;
  ui.Tap(small, "MapButton", "Map", "GameManager.ToggleMap", kBottom, Vec2(0, -30), Vec2(120, 50));

  // The full map keeps the middle of the screen free for taps that set the waypoint.
  Object& full = ui.Group(root, "FullMapHud");
  m.FullMapHud = &full;
  ui.Tap(full, "CloseMapButton", "Close", "GameManager.ToggleMap", kTopRight, Vec2(-100, -50));
  ui.Tap(full, "ClearMarkerButton", "Clear", "GameManager.ClearMarker", kTopRight,
         Vec2(-100, -130));
  m.MapScaleSlider =
      &ui.Bar(full, "MapScaleSlider", kBottom, Vec2(500, 30), Vec2(0, 40), 0.5f, 4, false);
  m.MapScaleSlider->SetValue(1);
  full.SetActive(false);
}

void BuildSettingsPanel(InterfaceBuilder& ui, Object& pause, roam::Settings& settings) {
  Object& panel = ui.Group(pause, "SettingsHud");
  settings.SettingsHud = &panel;
  const char* qualities[] = {"Low", "Medium", "High"};
  const char* qualityHandlers[] = {"Settings.LowQuality", "Settings.MediumQuality",
                                   "Settings.HighQuality"};
  for (std::size_t i = 0; i < 3; ++i) {
    settings.QualityBtns[i] =
        &ui.Tap(panel, std::string(qualities[i]) + "QualityButton", qualities[i],
                qualityHandlers[i], kCentre, Vec2(-170 + 170 * static_cast<float>(i), 200));
  }
  settings.FPSBtn[0] =
      &ui.Tap(panel, "HideFpsButton", "FPS off", "Settings.CloseFps", kCentre, Vec2(-90, 120));
  settings.FPSBtn[1] =
      &ui.Tap(panel, "ShowFpsButton", "FPS on", "Settings.ShowFps", kCentre, Vec2(90, 120));
  settings.GameViewBtn[0] = &ui.Tap(panel, "NormalViewButton", "Normal", "Settings.NormalGameView",
                                    kCentre, Vec2(-90, 40));
  settings.GameViewBtn[1] = &ui.Tap(panel, "StylizedViewButton", "Stylised",
                                    "Settings.StylizedGameView", kCentre, Vec2(90, 40));

  settings.DistanceViewSlider = &ui.Bar(panel, "DistanceViewSlider", kCentre, Vec2(360, 30),
                                        Vec2(-40, -40), 300, 5000, false);
  settings.ViewDistanceText = &ui.Label(
      ui.Widget(panel, "ViewDistanceText", kCentre, Vec2(140, 30), Vec2(220, -40)), "Label", "");
  settings.ObjDistanceViewSlider = &ui.Bar(panel, "ObjDistanceViewSlider", kCentre, Vec2(360, 30),
                                           Vec2(-40, -90), 100, 1000, false);
  settings.ObjViewDistanceText = &ui.Label(
      ui.Widget(panel, "ObjViewDistanceText", kCentre, Vec2(140, 30), Vec2(220, -90)), "Label", "");
  settings.VolumeSlider =
      &ui.Bar(panel, "VolumeSlider", kCentre, Vec2(360, 30), Vec2(-40, -140), 0, 1, false);
  // What each slider sets, to its left.
  const struct {
    const char* name;
    const char* caption;
    float y;
  } captions[] = {{"ViewDistanceCaption", "View distance", -40},
                  {"ObjDistanceCaption", "Object distance", -90},
                  {"VolumeCaption", "Music volume", -140}};
  for (const auto& caption : captions) {
    Text& label =
        ui.Label(ui.Widget(panel, caption.name, kCentre, Vec2(200, 30), Vec2(-340, caption.y)),
                 "Label", caption.caption, 20);
    label.alignment = TextAnchor::MiddleRight;
  }
  ui.Tap(panel, "BackButton", "Back", "Settings.OpenPauseHud", kCentre, Vec2(0, -220));
  panel.SetActive(false);
}

void BuildPauseMenu(InterfaceBuilder& ui, Object& root, GameManager& m, roam::Settings& settings) {
  ui.Tap(root, "PauseButton", "II", "GameManager.PauseToggle", kTop, Vec2(0, -45), Vec2(80, 60));
  m.CamResetBtn = &ui.Tap(root, "CamResetBtn", "Camera", "GameManager.CamReset", kTop,
                          Vec2(120, -45), Vec2(120, 60))
                       .object();

  Object& pause = ui.Group(root, "PauseObj");
  m.PauseObj = &pause;
  pause.AddComponent<Image>().color = Color(0, 0, 0, 0.6f);
  Object& menu = ui.Group(pause, "PauseHud");
  settings.PauseHud = &menu;
  const struct {
    const char* name;
    const char* caption;
    const char* handler;
  } entries[] = {
      {"ResumeButton", "Resume", "GameManager.PauseToggle"},
      {"SettingsButton", "Settings", "Settings.OpenSettingsHud"},
      {"RestartButton", "Restart", "GameManager.RestartGame"},
      {"ResetButton", "Reset progress", "GameManager.ResetProgres"},
      {"QuitButton", "Quit", "GameManager.QuitGme"},
  };
  float y = 160;
  for (const auto& entry : entries) {
    ui.Tap(menu, entry.name, entry.caption, entry.handler, kCentre, Vec2(0, y), Vec2(260, 70));
    y -= 80;
  }
  BuildSettingsPanel(ui, pause, settings);
  pause.SetActive(false);
}

void BuildFirstRunAndCounter(InterfaceBuilder& ui, Object& root, roam::Settings& settings) {
  // Above the sticks and buttons along the bottom, so the first steps can be tried with it up.
  Object& tutorial = ui.Widget(root, "Tutorial", kCentre, Vec2(640, 230), Vec2(0, 20));
  tutorial.AddComponent<Image>().color = Color(0.05f, 0.06f, 0.08f, 0.9f);
  // The help fills the panel above its button.
  ui.Label(ui.Widget(tutorial, "Text", kTop, Vec2(600, 130), Vec2(0, -75)), "Label",
           "Walk up to a car and press Y (or Enter / Exit) to drive. Coins pay, cards unlock cars.",
           24);
  // In its corner, so a tap at the middle of the screen (the full map's) goes past it.
  ui.Tap(tutorial, "CloseTutorialButton", "OK", "Settings.DisableTutorial", kBottomRight,
         Vec2(-85, 40), Vec2(130, 56));
  tutorial.SetActive(false);
  settings.Tutorial = &tutorial;

  Object& fps = ui.Widget(root, "FpsShowText", kTop, Vec2(140, 30), Vec2(-190, -85));
  ui.Label(fps, "Label", "");
  fps.GetComponentInChildren<Text>()->object().AddComponent<FrameCounter>();
  fps.SetActive(false);
  settings.FpsShowText = &fps;
}

void BuildTransitionOverlay(InterfaceBuilder& ui, Object& root, Transition& transition) {
  Object& holder = ui.Group(root, "TransitionHolder");
  Image& cover = holder.AddComponent<Image>();
  cover.color = Color(0, 0, 0, 0.85f);
  cover.type = ImageType::Filled;
  cover.fillMethod = FillMethod::Radial360;
  transition.Bg = {&cover};
  transition.TheSlider = {
      &ui.Gauge(holder, "TransitionSlider", kCentre, Vec2(300, 10), Vec2(0, -60), 0, 1, false)};
  holder.SetActive(false);
  transition.TransitionHolder = &holder;
}

void BuildMusic(InterfaceBuilder& ui, Object& root, GameManager& m) {
  AudioSource& music = ui.Sound(root, "Music", "music");
  music.loop = true;
  music.playOnAwake = true;
  MusicManager& manager = music.object().AddComponent<MusicManager>();
  manager.TheMan = &m;
  manager.DefaultMusic = &music;
  manager.DefaultMusicFilter = &music.object().AddComponent<LowPassFilter>();
  manager.DefaultMusicFilter->cutoffFrequency = 900;
  for (int i = 0; i < 4; ++i)
    manager.RaceSound.push_back(
        &ui.Sound(root, "RaceSound" + std::to_string(i), "countdown" + std::to_string(i)));
}

// The rewarded video's button with its "ready" light, which the placement blinks; left of the
// minimap, under the money.
void BuildRewardedAdButton(InterfaceBuilder& ui, Object& root, RewardedAdsPlacement& rewarded) {
  Button& button = ui.Tap(root, "RewardedAdButton", "Free repair", "RewardedAdsPlacement.ShowAd",
                          kTopRight, Vec2(-330, -105), Vec2(170, 50));
  rewarded.AdReadyShow = &ui.Lamp(button, "AdReadyShow").object();
}

// A text with a box of its own at a place on the screen.
Text& PlacedLabel(InterfaceBuilder& ui, Object& parent, std::string name, Vec2 anchor, Vec2 size,
                  Vec2 offset, std::string text, int fontSize) {
  Text& label = ui.Label(parent, std::move(name), std::move(text), fontSize);
  label.object().GetComponent<RectTransform>()->Place(anchor, size, offset);
  return label;
}

// Three stars in a row, lit while the run is inside their limits.
void Stars(InterfaceBuilder& ui, Object& parent, const std::string& name, Vec2 anchor, Vec2 offset,
           std::array<Ref<Object>, 3>& stars) {
  const Color gold(1, 0.82f, 0.2f, 1);
  for (std::size_t k = 0; k < 3; ++k) {
    const Vec2 at = offset + Vec2(-50 + 50 * static_cast<float>(k), 0);
    stars[k] =
        &ui.Picture(parent, name + std::to_string(k), anchor, Vec2(36, 36), at, gold).object();
  }
}

// The start prompt (above the purchase panel's place), the countdown, the run's clock, target and
// stars under the pause button, and the result panel with its continue button.
void BuildChallengePanels(InterfaceBuilder& ui, Object& root, GameManager& m) {
  m.ChallengePrompt = &ui.Tap(root, "ChallengePrompt", "Start challenge",
                              "GameManager.EnterChallenge", kBottom, Vec2(0, 370), Vec2(260, 70))
                           .object();
  m.ChallengePrompt->SetActive(false);
  m.CounterStartText =
      &PlacedLabel(ui, root, "CounterStartText", kCentre, Vec2(300, 200), Vec2(0, 80), "3", 120);
  m.CounterStartGoText = &PlacedLabel(ui, root, "CounterStartGoText", kCentre, Vec2(400, 200),
                                      Vec2(0, 80), "GO!", 120);
  m.ChallengeTimeText =
      &PlacedLabel(ui, root, "ChallengeTimeText", kTop, Vec2(300, 50), Vec2(0, -110), "", 40);
  // The target and the stars hang under the clock and go with it.
  Object& clock = m.ChallengeTimeText->object();
  m.ChallengeTimeTargetText = &PlacedLabel(ui, clock, "ChallengeTimeTargetText", kBottom,
                                           Vec2(300, 36), Vec2(0, -20), "", 26);
  Stars(ui, clock, "RuntimeStar", kBottom, Vec2(0, -65), m.RuntimeStars);
  for (const Ref<Text>& label : {m.CounterStartText, m.CounterStartGoText, m.ChallengeTimeText})
    label->object().SetActive(false);

  Object& result = ui.Widget(root, "ChallengeCompleteHolder", kCentre, Vec2(520, 360), Vec2());
  result.AddComponent<Image>().color = Color(0.05f, 0.06f, 0.08f, 0.9f);
  PlacedLabel(ui, result, "Title", kTop, Vec2(500, 50), Vec2(0, -40), "Challenge complete", 34);
  Stars(ui, result, "EndtimeStar", kTop, Vec2(0, -100), m.EndtimeStars);
  m.ChallengeFinishedTimeText = &PlacedLabel(ui, result, "ChallengeFinishedTimeText", kCentre,
                                             Vec2(400, 50), Vec2(0, 10), "", 36);
  m.RewardText =
      &PlacedLabel(ui, result, "RewardText", kCentre, Vec2(400, 50), Vec2(0, -50), "", 40);
  m.RewardText->color = Color(1, 0.85f, 0.25f, 1);
  ui.Tap(result, "ContinueButton", "Continue", "GameManager.CloseChallengeFinished", kBottom,
         Vec2(0, 50), Vec2(220, 60));
  result.SetActive(false);
  m.ChallengeCompleteHolder = &result;
}

// The purchase panel over the enter button, and the money in the top bar.
void BuildPurchasePanel(InterfaceBuilder& ui, Object& root, Shop& shop) {
  Text& money = ui.Label(ui.Widget(root, "TotalMoneyText", kTop, Vec2(200, 40), Vec2(300, -45)),
                         "Label", "0", 26);
  money.color = kMeterColour;
  shop.TotalMoneyText = &money;

  Object& prompt = ui.Widget(root, "BuyPromt", kBottom, Vec2(360, 140), Vec2(0, 340));
  prompt.AddComponent<Image>().color = Color(0.05f, 0.06f, 0.08f, 0.8f);
  shop.PriceText =
      &ui.Label(ui.Widget(prompt, "PriceText", kTop, Vec2(340, 50), Vec2(0, -35)), "Label", "", 30);
  ui.Tap(prompt, "BuyNextButton", "Get it", "Shop.AllowBuyVehicle", kBottom, Vec2(0, 45));
  prompt.SetActive(false);
  shop.BuyPromt = &prompt;

  Object& confirm = ui.Widget(root, "BuyPart", kBottom, Vec2(360, 140), Vec2(0, 340));
  confirm.AddComponent<Image>().color = Color(0.05f, 0.06f, 0.08f, 0.8f);
  Button& buy = ui.Tap(confirm, "BuyButton", "BUY", "Shop.BuyVehicle", kBottom, Vec2(-90, 45));
  shop.BuyText = FindTextInChildren(buy.object());
  ui.Tap(confirm, "BuyBackButton", "Back", "Shop.CloseBuyVehicle", kBottom, Vec2(90, 45));
  confirm.SetActive(false);
  shop.BuyPart = &confirm;

  Object& noMoney = ui.Widget(root, "NoMoney", kCentre, Vec2(460, 220), Vec2());
  noMoney.AddComponent<Image>().color = Color(0.25f, 0.05f, 0.05f, 0.9f);
  ui.Label(ui.Widget(noMoney, "Title", kTop, Vec2(440, 50), Vec2(0, -35)), "Label",
           "Not enough money. You need", 26);
  shop.MoreMoneyText = &ui.Label(
      ui.Widget(noMoney, "MoreMoneyText", kCentre, Vec2(440, 50), Vec2(0, 10)), "Label", "", 34);
  ui.Tap(noMoney, "CloseNoMoneyButton", "OK", "Shop.CloseNoMoney", kBottom, Vec2(0, 45));
  noMoney.SetActive(false);
  shop.NoMoney = &noMoney;
}

// The showroom's buttons and its camera, a rig that glides from vehicle to vehicle with
// the camera standing off the car's front right, looking back at it.
void BuildShowroom(InterfaceBuilder& ui, World& world, Object& root, VehicleShop& showroom) {
  ui.Tap(root, "ShowroomButton", "Showroom", "VehicleShop.ToggleShop", kTopRight, Vec2(-330, -160),
         Vec2(170, 50));
  Object& controls = ui.Group(root, "ShopUi");
  ui.Tap(controls, "PrevButton", "<", "VehicleShop.Prev", kCentre, Vec2(-330, 0), Vec2(100, 100));
  ui.Tap(controls, "NextButton", ">", "VehicleShop.Next", kCentre, Vec2(330, 0), Vec2(100, 100));
  ui.Tap(controls, "JumpButton", "Go there", "VehicleShop.JumpToLocation", kBottom, Vec2(0, 60),
         Vec2(200, 80));
  controls.SetActive(false);
  showroom.ShopUi = &controls;
  showroom.CloseShow = &ui.Tap(root, "CloseShow", "Close", "VehicleShop.ToggleShop", kTopRight,
                               Vec2(-330, -215), Vec2(170, 50))
                            .object();
  showroom.CloseShow->SetActive(false);

  Object& rig = world.CreateObject("ShowroomCamera");
  rig.AddComponent<ShopCamera>().TheShop = &showroom;
  Object& view = world.CreateObject("ShowroomView", &rig);
  const Vec3 offset(3, 1.4f, 5.5f);
  view.transform.SetLocalPosition(offset);
  view.transform.SetLocalRotation(Quat::LookRotation(Vec3(-2, 0, 0) - offset));
  view.AddComponent<Camera>().farClipPlane = 5000;
  showroom.VehicleCam = &rig;
}

// A little studio far below the world: a camera drawing into the middle of the screen (a
// box of 600 x 300 interface units, `scale` pixels each), looking at what stands 3 m in
// front of it.
Object& Studio(World& world, const char* name, Vec3 at, float depth, float scale) {
  Object& studio = world.CreateObject(name);
  studio.transform.SetPosition(at);
  Camera& camera = world.CreateObject(std::string(name) + "Camera", &studio).AddComponent<Camera>();
  const Device& device = world.device();
  const float w = static_cast<float>(device.screenWidth);
  const float h = static_cast<float>(device.screenHeight);
  const float width = 600 * scale, height = 300 * scale;
  camera.rect = Rect{(w - width) / 2 / w, (h - height) / 2 / h, width / w, height / h};
  camera.depth = depth;
  camera.farClipPlane = 10;
  camera.clearFlags = CameraClearFlags::SolidColor;
  camera.backgroundColor = Color(0.06f, 0.07f, 0.1f, 1);
  studio.SetActive(false);
  return studio;
}

Object& Box(World& world, Object& parent, const char* name, Vec3 size, Vec3 at, Color color) {
  Object& box = world.CreateObject(name, &parent);
  box.transform.SetLocalPosition(at);
  box.AddComponent<MeshFilter>().SetMesh(MakeBoxMesh(size));
  MeshRenderer& look = box.AddComponent<MeshRenderer>();
  look.material.color = color;
  look.castShadows = false;
  return box;
}

// The card panel: three cards in the studio that turn face up as they are collected, under
// a title and a close button; and the unlock panel with the won vehicle.
void BuildCardPanels(InterfaceBuilder& ui, World& world, Object& root, CardsShow& panel) {
  constexpr float kCardsDepth = 3;
  Object& cards = Studio(world, "CardRenderHolder", Vec3(0, -3000, 0), kCardsDepth,
                         root.GetComponent<Canvas>()->ScaleFactor());
  for (int i = 0; i < 3; ++i) {
    Object& card = world.CreateObject("DisplayCard" + std::to_string(i), &cards);
    card.transform.SetLocalPosition(Vec3(static_cast<float>(i - 1) * 1.5f, 0, 3));
    CardMove& move = card.AddComponent<CardMove>();
    move.RotSpeed = 120;
    move.Effects = &Box(world, card, "Sparkle", Vec3(1.4f, 2, 0.02f), Vec3(0, 0, 0.06f),
                        Color(1, 0.95f, 0.5f, 1));
    move.Effects->SetActive(false);
    Object& face = Box(world, card, "Face", Vec3(1.2f, 1.8f, 0.02f), Vec3(0, 0, -0.02f),
                       Color(1, 0.85f, 0.3f, 1));
    panel.TheCardsMat.push_back(face.GetComponent<MeshRenderer>());
    Box(world, card, "Back", Vec3(1.2f, 1.8f, 0.02f), Vec3(0, 0, 0.02f),
        Color(0.15f, 0.2f, 0.5f, 1));
    panel.BlockCards.push_back(&card);
  }
  panel.CardRenderHolder = &cards;

  Object& holder = ui.Group(root, "Holder");
  ui.Label(ui.Widget(holder, "Title", kCentre, Vec2(600, 50), Vec2(0, 185)), "Label",
           "Vehicle card collected", 30);
  ui.Tap(holder, "CloseCardsButton", "OK", "CardsShow.CloseHolder", kCentre, Vec2(0, -185),
         Vec2(150, 60));
  holder.SetActive(false);
  panel.Holder = &holder;

  // The won vehicle turns on its stand in the card studio, in front of the cards.
  Object& stand = world.CreateObject("UnlockVehicleShow", &cards);
  stand.transform.SetLocalPosition(Vec3(0, -0.3f, 2.2f));
  Rotate& turn =
      Box(world, stand, "Vehicle", Vec3(1.6f, 0.6f, 0.9f), Vec3(), Color(0.9f, 0.2f, 0.2f, 1))
          .AddComponent<Rotate>();
  turn.Dir = Vec3(0, 1, 0);
  turn.Speed = 60;
  stand.SetActive(false);
  panel.UnlockVehicleShow = &stand;

  // Below the card panel's button, as the two are up together: the title, the vehicle's
  // picture and the button in a row.
  Object& unlock = ui.Widget(root, "UnlockVehicleShowUI", kCentre, Vec2(620, 90), Vec2(0, -280));
  unlock.AddComponent<Image>().color = Color(0.05f, 0.3f, 0.1f, 0.9f);
  ui.Label(ui.Widget(unlock, "Title", kCentre, Vec2(300, 50), Vec2(-150, 0)), "Label",
           "Vehicle unlocked!", 30);
  panel.UnlockCarSpriteShow = &ui.Picture(unlock, "UnlockCarSpriteShow", kCentre, Vec2(100, 60),
                                          Vec2(90, 0), Color::White());
  ui.Tap(unlock, "CloseUnlockButton", "OK", "CardsShow.CloseUnlock", kCentre, Vec2(230, 0),
         Vec2(110, 50));
  unlock.SetActive(false);
  panel.UnlockVehicleShowUI = &unlock;
}

void BuildSounds(InterfaceBuilder& ui, Object& root, GameManager& m) {
  m.PaymentSound = &ui.Sound(root, "PaymentSound", "payment");
  m.CoinSound = &ui.Sound(root, "CoinSound", "coin");
  m.RepairSound = &ui.Sound(root, "RepairSound", "repair");
  m.NitroSound = &ui.Sound(root, "NitroSound", "nitro");
}

}  // namespace

Object& BuildGameController(World& world) {
  Object& root = world.CreateObject("GameController");
  root.tag = "GameController";
  root.AddComponent<Canvas>();
  root.AddComponent<CanvasScaler>();
  GameManager& manager = root.AddComponent<GameManager>();
  roam::Settings& settings = root.AddComponent<roam::Settings>();
  Transition& transition = root.AddComponent<Transition>();
  root.AddComponent<GAds>();
  RewardedAdsPlacement& rewarded = root.AddComponent<RewardedAdsPlacement>();
  VehicleShop& showroom = root.AddComponent<VehicleShop>();
  Shop& shop = root.AddComponent<Shop>();
  CardsShow& cards = root.AddComponent<CardsShow>();
  root.AddComponent<StartVehicle>();

  InterfaceBuilder ui(world);
  // Under everything else: a blue veil while the car is under water.
  Object& water = ui.Group(root, "WaterEffects");
  water.AddComponent<Image>().color = Color(0.05f, 0.25f, 0.45f, 0.45f);
  water.SetActive(false);
  root.AddComponent<EnvEffects>().WaterEffects = &water;
  BuildOnFootControls(ui, world, root, manager);
  BuildVehicleControls(ui, world, root, manager);
  BuildReadouts(ui, root, manager);
  BuildAimCrosshair(ui, root, manager);
  BuildMapPanels(ui, root, manager);
  BuildRewardedAdButton(ui, root, rewarded);
  BuildChallengePanels(ui, root, manager);
  BuildPurchasePanel(ui, root, shop);
  BuildShowroom(ui, world, root, showroom);
  BuildCardPanels(ui, world, root, cards);
  // The first-run help and then the pause panel come last, drawn over the rest of the
  // interface and taking the presses that land on them.
  BuildFirstRunAndCounter(ui, root, settings);
  BuildPauseMenu(ui, root, manager, settings);
  BuildSounds(ui, root, manager);
  BuildMusic(ui, root, manager);
  BuildTransitionOverlay(ui, root, transition);
  return root;
}

}  // namespace roam
