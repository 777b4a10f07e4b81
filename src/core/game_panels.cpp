/*
 * Builds the panels that come and go over play, each hidden until something shows it. A builder
 * hangs its objects under `root`, names button handlers as "Class.Method" strings, and stores
 * pointers to what it made in the GameManager, Settings, Shop, VehicleShop or CardsShow it was
 * given, which is how those classes reach the panels later. Panels are filled first and switched
 * off last, so one switch on the stored parent covers everything beneath it. The showroom and the
 * cards also create world objects with cameras of their own.
 */
#include "core/game_panels.h"

#include <array>
#include <string>

#include "core/frame_counter.h"
#include "core/game_manager.h"
#include "core/interface_builder.h"
#include "core/settings.h"
#include "platform/controllers/vehicle_kits.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "progression/card_move.h"
#include "progression/cards_show.h"
#include "progression/shop.h"
#include "progression/shop_camera.h"
#include "progression/vehicle_shop.h"
#include "world/rotate.h"

namespace roam {

using namespace roam::platform;
using namespace roam::screen;

namespace {

// Called by BuildPauseMenu. The panel is a sibling of PauseHud under PauseObj, so either can be
// shown alone and hiding PauseObj hides both. Only the controls and their ranges are made here;
// the current slider values and the two distance texts are left unset.
void BuildSettingsPanel(InterfaceBuilder& ui, Object& pause, roam::Settings& settings) {
  Object& panel = ui.Group(pause, "SettingsHud");
  settings.SettingsHud = &panel;
  const char* qualities[] = {"Low", "Medium", "High"};
  const char* qualityHandlers[] = {"Settings.LowQuality", "Settings.MediumQuality",
                                   "Settings.HighQuality"};
  // One index ties the caption, handler and stored button together, so the three arrays must keep
  // the same order. The x offsets come out as -170, 0 and 170.
  for (std::size_t i = 0; i < 3; ++i) {
    settings.QualityBtns[i] =
        &ui.Tap(panel, std::string(qualities[i]) + "QualityButton", qualities[i],
                qualityHandlers[i], kCentre, Vec2(-170 + 170 * static_cast<float>(i), 200));
  }
  // Slot 0 holds the "off" button and slot 1 the "on" button. GameViewBtn below is paired the same
  // way, with normal first and stylised second.
  settings.FPSBtn[0] =
      &ui.Tap(panel, "HideFpsButton", "FPS off", "Settings.CloseFps", kCentre, Vec2(-90, 120));
  settings.FPSBtn[1] =
      &ui.Tap(panel, "ShowFpsButton", "FPS on", "Settings.ShowFps", kCentre, Vec2(90, 120));
  settings.GameViewBtn[0] = &ui.Tap(panel, "NormalViewButton", "Normal", "Settings.NormalGameView",
                                    kCentre, Vec2(-90, 40));
  settings.GameViewBtn[1] = &ui.Tap(panel, "StylizedViewButton", "Stylised",
                                    "Settings.StylizedGameView", kCentre, Vec2(90, 40));

  // The slider covers 300 to 5000 and its readout stands to its right on the same y. The object
  // distance slider below repeats the layout 50 units lower, with the range 100 to 1000.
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
  // Each caption's y must match its slider's: -40, -90 and -140. With offsets measured to a box's
  // centre, a caption ends at -340 + 100 = -240 and its slider begins at -40 - 180 = -220, leaving
  // a gap of 20 units.
  for (const auto& caption : captions) {
    Text& label =
        ui.Label(ui.Widget(panel, caption.name, kCentre, Vec2(200, 30), Vec2(-340, caption.y)),
                 "Label", caption.caption, 20);
    // Right alignment brings short and long captions alike up against the slider, where left
    // alignment would leave uneven gaps.
    label.alignment = TextAnchor::MiddleRight;
  }
  ui.Tap(panel, "BackButton", "Back", "Settings.OpenPauseHud", kCentre, Vec2(0, -220));
  panel.SetActive(false);
}

// A text with a box of its own at a place on the screen.
Text& PlacedLabel(InterfaceBuilder& ui, Object& parent, std::string name, Vec2 anchor, Vec2 size,
                  Vec2 offset, std::string text, int fontSize) {
  // The box is set on the text's own object, with no widget around it. Switching off
  // `label.object()` therefore hides the text and whatever is parented to it, which
  // BuildChallengePanels relies on for the clock.
  Text& label = ui.Label(parent, std::move(name), std::move(text), fontSize);
  label.object().GetComponent<RectTransform>()->Place(anchor, size, offset);
  return label;
}

// Three stars in a row, lit while the run is inside their limits.
void Stars(InterfaceBuilder& ui, Object& parent, const std::string& name, Vec2 anchor, Vec2 offset,
           std::array<Ref<Object>, 3>& stars) {
  const Color gold(1, 0.82f, 0.2f, 1);
  // The stars stand 50 units apart around `offset`, at -50, 0 and 50, and the index is added to
  // the name, as in "RuntimeStar0".
  for (std::size_t k = 0; k < 3; ++k) {
    const Vec2 at = offset + Vec2(-50 + 50 * static_cast<float>(k), 0);
    // The object is stored instead of its Image, so that each star can be switched by itself.
    stars[k] =
        &ui.Picture(parent, name + std::to_string(k), anchor, Vec2(36, 36), at, gold).object();
  }
}

// A little studio far below the world: a camera drawing into the middle of the screen (a
// box of 600 x 300 interface units, `scale` pixels each), looking at what stands 3 m in
// front of it.
Object& Studio(World& world, const char* name, Vec3 at, float depth, float scale) {
  // The camera is a child of the studio, so moving or switching the studio carries the camera
  // along. The studio starts inactive, and its camera with it.
  Object& studio = world.CreateObject(name);
  studio.transform.SetPosition(at);
  Camera& camera = world.CreateObject(std::string(name) + "Camera", &studio).AddComponent<Camera>();
  const Device& device = world.device();
  const float w = static_cast<float>(device.screenWidth);
  const float h = static_cast<float>(device.screenHeight);
  // The camera's rect is in fractions of the screen. On a 1920 x 1080 screen with `scale` 1.5 the
  // box is 900 x 450 pixels, which gives x = 510 / 1920 = 0.266, y = 315 / 1080 = 0.292, width
  // 0.469 and height 0.417. Screen size and scale are read once, when the studio is built.
  const float width = 600 * scale, height = 300 * scale;
  camera.rect = Rect{(w - width) / 2 / w, (h - height) / 2 / h, width / w, height / h};
  camera.depth = depth;
  // Ten metres is enough for things standing about 3 m away, and the solid background fills the
  // rest of the box.
  camera.farClipPlane = 10;
  camera.clearFlags = CameraClearFlags::SolidColor;
  camera.backgroundColor = Color(0.06f, 0.07f, 0.1f, 1);
  studio.SetActive(false);
  return studio;
}

// The size goes into the mesh and the transform's scale is left alone, so children of a box would
// not be stretched by it. `at` is relative to `parent`.
Object& Box(World& world, Object& parent, const char* name, Vec3 size, Vec3 at, Color color) {
  Object& box = world.CreateObject(name, &parent);
  box.transform.SetLocalPosition(at);
  box.AddComponent<MeshFilter>().SetMesh(MakeBoxMesh(size));
  MeshRenderer& look = box.AddComponent<MeshRenderer>();
  look.material.color = color;
  look.castShadows = false;
  return box;
}

}  // namespace

// The pause and camera buttons hang directly under `root`, outside PauseObj, so they do not vanish
// with the menu.
void BuildPauseMenu(InterfaceBuilder& ui, Object& root, GameManager& m, roam::Settings& settings) {
  ui.Tap(root, "PauseButton", "II", "GameManager.PauseToggle", kTop, Vec2(0, -45), Vec2(80, 60));
  m.CamResetBtn = &ui.Tap(root, "CamResetBtn", "Camera", "GameManager.CamReset", kTop,
                          Vec2(120, -45), Vec2(120, 60))
                       .object();

  Object& pause = ui.Group(root, "PauseObj");
  m.PauseObj = &pause;
  // This translucent black image on the parent group darkens what lies behind both the menu and
  // the settings.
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
  // The five entries land at y = 160, 80, 0, -80 and -160. At 70 units high, a step of 80 leaves
  // 10 between neighbours.
  float y = 160;
  for (const auto& entry : entries) {
    ui.Tap(menu, entry.name, entry.caption, entry.handler, kCentre, Vec2(0, y), Vec2(260, 70));
    y -= 80;
  }
  BuildSettingsPanel(ui, pause, settings);
  // Only the parent is switched off. PauseHud stays active inside it while SettingsHud is
  // inactive, so the first showing of PauseObj brings up the menu alone.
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
  // The counter sits on the text's own object, one level below the widget, so switching
  // FpsShowText switches the text and its counter together.
  fps.GetComponentInChildren<Text>()->object().AddComponent<FrameCounter>();
  fps.SetActive(false);
  settings.FpsShowText = &fps;
}

// The start prompt (above the purchase panel's place), the countdown, the run's clock, target and
// stars under the pause button, and the result panel with its continue button.
void BuildChallengePanels(InterfaceBuilder& ui, Object& root, GameManager& m) {
  m.ChallengePrompt = &ui.Tap(root, "ChallengePrompt", "Start challenge",
                              "GameManager.EnterChallenge", kBottom, Vec2(0, 370), Vec2(260, 70))
                           .object();
  m.ChallengePrompt->SetActive(false);
  // The number and the "GO!" share one spot, so they would overlap if both were shown at once.
  m.CounterStartText =
      &PlacedLabel(ui, root, "CounterStartText", kCentre, Vec2(300, 200), Vec2(0, 80), "3", 120);
  m.CounterStartGoText = &PlacedLabel(ui, root, "CounterStartGoText", kCentre, Vec2(400, 200),
                                      Vec2(0, 80), "GO!", 120);
  m.ChallengeTimeText =
      &PlacedLabel(ui, root, "ChallengeTimeText", kTop, Vec2(300, 50), Vec2(0, -110), "", 40);
  // The target and the stars hang under the clock and go with it.
  Object& clock = m.ChallengeTimeText->object();
  // The parent here is the clock, not `root`: offsets are measured from the clock's bottom edge,
  // and the target needs no switching of its own.
  m.ChallengeTimeTargetText = &PlacedLabel(ui, clock, "ChallengeTimeTargetText", kBottom,
                                           Vec2(300, 36), Vec2(0, -20), "", 26);
  Stars(ui, clock, "RuntimeStar", kBottom, Vec2(0, -65), m.RuntimeStars);
  for (const Ref<Text>& label : {m.CounterStartText, m.CounterStartGoText, m.ChallengeTimeText})
    label->object().SetActive(false);

  Object& result = ui.Widget(root, "ChallengeCompleteHolder", kCentre, Vec2(520, 360), Vec2());
  result.AddComponent<Image>().color = Color(0.05f, 0.06f, 0.08f, 0.9f);
  PlacedLabel(ui, result, "Title", kTop, Vec2(500, 50), Vec2(0, -40), "Challenge complete", 34);
  // These stars are separate objects from the ones under the clock, so the result can light its
  // own set while the clock is hidden.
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
  // The money readout is the one part of this builder that starts visible; the three panels below
  // it start hidden.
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

  // The confirm step has the same anchor, size and offset as the prompt above, so it takes the
  // prompt's place on screen. The two must not be active together.
  Object& confirm = ui.Widget(root, "BuyPart", kBottom, Vec2(360, 140), Vec2(0, 340));
  confirm.AddComponent<Image>().color = Color(0.05f, 0.06f, 0.08f, 0.8f);
  Button& buy = ui.Tap(confirm, "BuyButton", "BUY", "Shop.BuyVehicle", kBottom, Vec2(-90, 45));
  // This is the button's own caption, kept so that the "BUY" text can be replaced later.
  shop.BuyText = FindTextInChildren(buy.object());
  ui.Tap(confirm, "BuyBackButton", "Back", "Shop.CloseBuyVehicle", kBottom, Vec2(90, 45));
  confirm.SetActive(false);
  shop.BuyPart = &confirm;

  Object& noMoney = ui.Widget(root, "NoMoney", kCentre, Vec2(460, 220), Vec2());
  noMoney.AddComponent<Image>().color = Color(0.25f, 0.05f, 0.05f, 0.9f);
  ui.Label(ui.Widget(noMoney, "Title", kTop, Vec2(440, 50), Vec2(0, -35)), "Label",
           "Not enough money. You need", 26);
  // The amount completes the sentence begun by the title above it, and stays empty until it is
  // filled in.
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
  // Both this and ShowroomButton call ToggleShop. It hangs under `root` and not under ShopUi, so
  // it has to be switched separately from the other showroom controls.
  showroom.CloseShow = &ui.Tap(root, "CloseShow", "Close", "VehicleShop.ToggleShop", kTopRight,
                               Vec2(-330, -215), Vec2(170, 50))
                            .object();
  showroom.CloseShow->SetActive(false);

  Object& rig = world.CreateObject("ShowroomCamera");
  // The rig is what moves; the camera is on a child, so its stand-off and angle below hold
  // relative to the rig wherever that goes.
  rig.AddComponent<ShopCamera>().TheShop = &showroom;
  Object& view = world.CreateObject("ShowroomView", &rig);
  const Vec3 offset(3, 1.4f, 5.5f);
  view.transform.SetLocalPosition(offset);
  // The view is aimed at a point 2 m along -x from the rig's origin, not at the origin itself, so
  // a vehicle standing at the origin appears to one side of the middle. The direction is target
  // minus offset: (-5, -1.4, -5.5).
  view.transform.SetLocalRotation(Quat::LookRotation(Vec3(-2, 0, 0) - offset));
  view.AddComponent<Camera>().farClipPlane = 5000;
  showroom.VehicleCam = &rig;
}

// The card panel: three cards in the studio that turn face up as they are collected, under
// a title and a close button; and the unlock panel with the won vehicle.
void BuildCardPanels(InterfaceBuilder& ui, World& world, Object& root, CardsShow& panel) {
  constexpr float kCardsDepth = 3;
  // `root` must carry the Canvas itself. Its scale factor turns the studio's 600 x 300 interface
  // units into pixels, so it has to be settled before this call.
  Object& cards = Studio(world, "CardRenderHolder", Vec3(0, -3000, 0), kCardsDepth,
                         root.GetComponent<Canvas>()->ScaleFactor());
  for (int i = 0; i < 3; ++i) {
    Object& card = world.CreateObject("DisplayCard" + std::to_string(i), &cards);
    // The cards stand at x = -1.5, 0 and 1.5. Each is 1.2 wide, which leaves 0.3 between them.
    card.transform.SetLocalPosition(Vec3(static_cast<float>(i - 1) * 1.5f, 0, 3));
    CardMove& move = card.AddComponent<CardMove>();
    move.RotSpeed = 120;
    // The sparkle is 0.2 larger than the card in width and height, so it shows as a border of 0.1
    // all round. Its z of 0.06 keeps it clear of the two card layers, whose outer surfaces lie at
    // -0.03 and 0.03.
    move.Effects = &Box(world, card, "Sparkle", Vec3(1.4f, 2, 0.02f), Vec3(0, 0, 0.06f),
                        Color(1, 0.95f, 0.5f, 1));
    move.Effects->SetActive(false);
    Object& face = Box(world, card, "Face", Vec3(1.2f, 1.8f, 0.02f), Vec3(0, 0, -0.02f),
                       Color(1, 0.85f, 0.3f, 1));
    // The face's renderer and the card are appended in the same pass, so index i means the same
    // card in TheCardsMat and BlockCards. A second call on the same panel would append three more
    // of each.
    panel.TheCardsMat.push_back(face.GetComponent<MeshRenderer>());
    Box(world, card, "Back", Vec3(1.2f, 1.8f, 0.02f), Vec3(0, 0, 0.02f),
        Color(0.15f, 0.2f, 0.5f, 1));
    panel.BlockCards.push_back(&card);
  }
  panel.CardRenderHolder = &cards;

  // The title and button stay clear of the studio's picture, which reaches 150 units above and
  // below the centre: the title's lower edge is at 185 - 25 = 160 and the button's upper edge at
  // -185 + 30 = -155.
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
  // Rotate goes on the box, which sits at the stand's origin, so the vehicle turns about its own
  // centre while the stand keeps still.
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
  // White leaves the colours of a sprite unchanged once one is set.
  panel.UnlockCarSpriteShow = &ui.Picture(unlock, "UnlockCarSpriteShow", kCentre, Vec2(100, 60),
                                          Vec2(90, 0), Color::White());
  ui.Tap(unlock, "CloseUnlockButton", "OK", "CardsShow.CloseUnlock", kCentre, Vec2(230, 0),
         Vec2(110, 50));
  unlock.SetActive(false);
  panel.UnlockVehicleShowUI = &unlock;
}

}  // namespace roam
