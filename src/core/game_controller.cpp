#include "core/game_controller.h"

#include "core/engine_lever_keys.h"
#include "core/game_manager.h"
#include "core/game_panels.h"
#include "core/interface_builder.h"
#include "core/music_manager.h"
#include "core/settings.h"
#include "core/transition.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/low_pass_filter.h"
#include "platform/controllers/on_screen_sticks.h"
#include "platform/controllers/vehicle_kits.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "progression/cards_show.h"
#include "progression/g_ads.h"
#include "progression/rewarded_ads_placement.h"
#include "progression/shop.h"
#include "progression/start_vehicle.h"
#include "progression/vehicle_shop.h"
#include "world/env_effects.h"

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
