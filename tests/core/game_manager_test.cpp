/*
 * The game manager is exercised through the handlers and fields that the interface uses, in a
 * world rebuilt for each test. Some tests call a handler and read the result at once; others run
 * frames first, because the manager passes state on to panels, the clock or the weapon display
 * during a frame. Device settings go in through the world's options before it is built, so each
 * device variant needs a world of its own. The weapon tests add a ground and a full player
 * character, since the display reads from the gun on the player's model.
 */
#include "core/game_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "characters/character_model.h"
#include "characters/character_prefabs.h"
#include "characters/player.h"
#include "combat/gun_manager.h"
#include "combat/weapon_manager.h"
#include "game_fixture.h"
#include "platform/math/number_format.h"
#include "platform/physics/plane_collider.h"
#include "platform/scene/reflection.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_event.h"

namespace roam {
namespace {

using namespace roam::platform;
using roam::testing::GameWorld;

// TouchControl is called directly and no world frames run, so each call stands for exactly one
// frame of the ramp.
TEST(GameManagerTest, SteeringRampReachesFullSteerInTwentyFramesAndHoldsAtTheLimit) {
  GameWorld game;
  GameManager& m = game.Manager();
  m.RightDown();
  // Steering grows by 0.05 a call: 19 calls give 0.95, the twentieth gives 1, and the ten after
  // that must not pass it.
  for (int i = 0; i < 19; ++i) m.TouchControl();
  EXPECT_LT(m.TouchX, 0.99f);
  m.TouchControl();
  EXPECT_NEAR(m.TouchX, 1, 1e-5);
  for (int i = 0; i < 10; ++i) m.TouchControl();
  EXPECT_NEAR(m.TouchX, 1, 1e-5);

  // The throttle climbs twice as fast, 0.1 a call, so ten calls fill it.
  m.AcceDown();
  for (int i = 0; i < 10; ++i) m.TouchControl();
  EXPECT_NEAR(m.TouchY, 1, 1e-5);

  // Letting go snaps both to 0 at once.
  m.RightUp();
  m.AcceUp();
  m.TouchControl();
  EXPECT_EQ(m.TouchX, 0);
  EXPECT_EQ(m.TouchY, 0);

  m.LeftDown();
  m.DeccelerateDown();
  // Forty calls are twice what steering needs and four times what the throttle needs, so this
  // checks the lower limit as well as the direction.
  for (int i = 0; i < 40; ++i) m.TouchControl();
  EXPECT_NEAR(m.TouchX, -1, 1e-5);
  EXPECT_NEAR(m.TouchY, -1, 1e-5);
}

TEST(GameManagerTest, RightAndAccelerateWinWhenBothButtonsOfAPairAreHeld) {
  GameWorld game;
  GameManager& m = game.Manager();
  m.LeftDown();
  m.RightDown();
  m.DeccelerateDown();
  m.AcceDown();
  // Three calls give 3 x 0.05 = 0.15 and 3 x 0.1 = 0.3. The positive signs show which button of
  // each pair won; buttons that cancelled out would leave 0.
  for (int i = 0; i < 3; ++i) m.TouchControl();
  EXPECT_NEAR(m.TouchX, 0.15f, 1e-5);
  EXPECT_NEAR(m.TouchY, 0.3f, 1e-5);
}

// The handlers are what the on-screen buttons call by name.
TEST(GameManagerTest, ButtonHandlersAreCalledByTheNamesTheWidgetsBind) {
  GameWorld game;
  GameManager& m = game.Manager();
  Object& root = m.object();
  struct Case {
    const char* operation;
    std::function<bool()> holds;
  };
  // The cases run in order on one manager, and each starts from the state the last one left. The
  // second ToggleRun expects running to be off because the first switched it on, and EscapePress
  // closes the map that ToggleMap opened, so moving an entry can break others.
  const Case cases[] = {
      {"EnterDown", [&] { return m.EnterVehiclePressed; }},
      {"EnterUp", [&] { return !m.EnterVehiclePressed; }},
      {"ShootDown", [&] { return m.AndroidShoot; }},
      {"ShootUp", [&] { return !m.AndroidShoot; }},
      {"ToggleRun", [&] { return m.AndroidRun; }},
      {"ToggleAim", [&] { return m.AndroidAim; }},
      {"GrappleToggle", [&] { return m.IsGrapple; }},
      {"ToggleReverse", [&] { return m.Reverse; }},
      {"WheelieToggle", [&] { return m.IsBikeWheelie; }},
      {"HandbrakeToggle", [&] { return m.HandBrake; }},
      {"CamReset", [&] { return m.ResetCam; }},
      {"ToggleMap", [&] { return m.IsMap; }},
      {"EscapePress", [&] { return !m.IsMap; }},
      {"EscapePress", [&] { return !m.IsMap; }},  // closed stays closed
      {"PauseToggle", [&] { return m.IsPaused; }},
      {"PauseToggle", [&] { return !m.IsPaused; }},
      {"ToggleRun", [&] { return !m.AndroidRun; }},
  };
  for (const Case& c : cases) {
    // Handlers are found by text, component name then operation name. Renaming one in the code
    // still compiles but cuts off the widgets bound to it, which this lookup catches.
    const std::string name = std::string("GameManager.") + c.operation;
    ASSERT_TRUE(UiEvent::CallOperation(root, name, false)) << name;
    EXPECT_TRUE(c.holds()) << name;
  }
  // These are looked up by name but not called, as some of them would restart or end the game.
  for (const char* held :
       {"RightDown", "LeftDown", "AcceDown", "DeccelerateDown", "RightUp", "LeftUp", "AcceUp",
        "DeccelerateUp", "ClearMarker", "RestartGame", "ResetProgres", "QuitGme",
        "PlayPaymentSound", "PlayCoinSound", "PlayRepairSound"}) {
    EXPECT_NE(Describe(m).FindOperation(held), nullptr) << held;
  }
}

TEST(GameManagerTest, ClearMarkerEndsACardHuntAndRemovesTheWaypoint) {
  GameWorld game([](World& w) { w.CreateObject("HuntedCar"); });
  GameManager& m = game.Manager();
  // All three parts of a hunt are set, so each check afterwards sees a real change. A zero
  // location means that there is no waypoint.
  m.MapLocation = Vec3(120, 0, -40);
  m.HuntVehicleCards = game.world.Find("HuntedCar");
  m.CardHunt = true;
  m.ClearMarker();
  EXPECT_EQ(m.MapLocation, Vec3());
  EXPECT_FALSE(m.HuntVehicleCards);
  EXPECT_FALSE(m.CardHunt);
}

TEST(GameManagerTest, InterfaceMatchFollowsTheScreenWidth) {
  struct Case {
    int width;
    float match;
  };
  // The match is 1 - 1280 / width: 0 at 1280, about 0.33 at 1920 and 0.5 at 2560. At 960 it is
  // about -0.33, so narrow screens give a negative value that is not cut off at 0.
  for (const Case c : {Case{1280, 0}, Case{1920, 1 - 1280.0f / 1920}, Case{2560, 0.5f},
                       Case{960, 1 - 1280.0f / 960}}) {
    WorldOptions options;
    options.device.screenWidth = c.width;
    GameWorld game({}, std::move(options));
    // The factor is worked out during a frame, and the canvas scaler must then hold the same
    // number.
    game.Frames(1);
    EXPECT_NEAR(game.Manager().ScreenScaleFactor, c.match, 1e-6) << c.width;
    EXPECT_NEAR(game.Manager().object().GetComponent<CanvasScaler>()->matchWidthOrHeight, c.match,
                1e-6)
        << c.width;
  }
}

TEST(GameManagerTest, DeviceTypeDecidesTouchPlay) {
  for (const auto& [type, android] :
       {std::pair{DeviceType::Desktop, false}, std::pair{DeviceType::Handheld, true},
        std::pair{DeviceType::Console, false}}) {
    WorldOptions options;
    options.device.type = type;
    GameWorld game({}, std::move(options));
    game.Frames(1);
    EXPECT_EQ(game.Manager().IsAndroid, android) << DeviceTypeName(type);
  }
}

// Only the exact text of the oldest mobile graphics gets the element-0 water and lava.
TEST(GameManagerTest, GraphicsDeviceTextPicksTheWaterAndLavaVariant) {
  // The variant is the element of the Water and Lava arrays that stays visible; the other one is
  // hidden.
  for (const auto& [version, variant] :
       {std::pair{"OpenGL ES 2.0", 0}, std::pair{"OpenGL ES 3.0 [emulated]", 1},
        std::pair{"headless", 1}}) {
    // Declared before the world, which is given a pointer to it, so that the log outlives the
    // world.
    Log log;
    WorldOptions options;
    options.device.graphicsDeviceVersion = version;
    options.log = &log;
    GameWorld game(
        [](World& w) {
          // This runs after the game controller has been built, so the tag lookup succeeds, and
          // before the first frame, so the arrays are filled by the time the manager picks a
          // variant.
          GameManager& m = *w.FindWithTag("GameController")->GetComponent<GameManager>();
          for (int i = 0; i < 2; ++i) {
            m.Water[i] = &w.CreateObject("Water" + std::to_string(i));
            m.Lava[i] = &w.CreateObject("Lava" + std::to_string(i));
          }
        },
        std::move(options));
    game.Frames(1);
    const int other = 1 - variant;
    const std::string name = std::to_string(variant), otherName = std::to_string(other);
    EXPECT_TRUE(game.world.FindAny("Water" + name)->ActiveSelf()) << version;
    EXPECT_TRUE(game.world.FindAny("Lava" + name)->ActiveSelf()) << version;
    // The hidden element is inactive, so the lookup has to find inactive objects too, as FindAny
    // does.
    EXPECT_FALSE(game.world.FindAny("Water" + otherName)->ActiveSelf()) << version;
    EXPECT_FALSE(game.world.FindAny("Lava" + otherName)->ActiveSelf()) << version;
    EXPECT_TRUE(log.Contains(version));
    bool loggedTwo = false;
    // Accepts the 2 alone or at the end of a line, so text put before it does not matter. It must
    // appear for variant 0 and be absent for variant 1.
    for (const std::string& line : log.Lines()) loggedTwo |= line.ends_with(" 2") || line == "2";
    EXPECT_EQ(loggedTwo, variant == 0) << version;
  }
}

TEST(GameManagerTest, PauseStopsGameTimeAndShowsThePausePanel) {
  GameWorld game;
  GameManager& m = game.Manager();
  game.Frames(10);
  const double before = game.world.Time();
  m.PauseToggle();
  game.Frames(30);
  EXPECT_EQ(game.world.TimeScale(), 0);
  // Thirty frames add the time of just one: the scale drops to 0 while that frame is already under
  // way, and the other 29 add nothing.
  EXPECT_NEAR(game.world.Time(), before + 1.0 / 60, 1e-9);  // the frame that read the flag
  EXPECT_TRUE(m.PauseObj->ActiveSelf());
  m.PauseToggle();
  // The first frame reads the flag with time still stopped and the second moves the clock again.
  // With the frame counted at the pause that makes about 2/60 s, above the 1.5/60 s tested below.
  game.Frames(2);
  EXPECT_EQ(game.world.TimeScale(), 1);
  EXPECT_FALSE(m.PauseObj->ActiveSelf());
  EXPECT_GT(game.world.Time(), before + 1.5 / 60);
}

TEST(GameManagerTest, ResetProgressDeletesEveryKeyAndRebuildsTheWorld) {
  GameWorld game;
  game.Frames(2);
  game.world.store().SetInt("TotalMoney", 5000);
  game.world.store().SetInt("StartVehicle", 2);
  game.Manager().WantedStars = 1;
  // The manager is fetched anew for each use, because the rebuild replaces it and a reference kept
  // from before would point at the old one.
  game.Manager().ResetProgres();
  game.Frames(1);
  EXPECT_EQ(game.world.store().GetInt("TotalMoney"), 0);
  EXPECT_EQ(game.world.store().GetInt("StartVehicle"), 0);
  EXPECT_EQ(game.Manager().WantedStars, 0);  // a fresh manager
}

TEST(GameManagerTest, QuitAsksTheApplicationToEnd) {
  GameWorld game;
  game.Manager().QuitGme();
  // Quitting is recorded as a request that can be read back, so the test process itself keeps
  // running.
  EXPECT_TRUE(game.world.application().QuitRequested());
}

}  // namespace
}  // namespace roam

namespace roam {
namespace {

using namespace roam::platform;
using roam::testing::GameWorld;

// The player with its weapon selector, model and guns.
struct ArmedWorld : GameWorld {
  ArmedWorld()
      : GameWorld([](World& w) {
          w.CreateObject("Ground").AddComponent<PlaneCollider>();
          BuildPlayerCharacter(w).transform.SetPosition(Vec3(0, 1, 0));
        }) {
    // Two frames let the player's components start before a test uses the weapons.
    Frames(2);
  }
  WeaponManager& Weapons() { return *world.FindWithTag("Player")->GetComponent<WeaponManager>(); }
};

TEST(GameManagerWeaponTest, WeaponButtonRunsThroughTheSlotsAndWrapsAtMaxWeapons) {
  // The slot goes up by one and returns to 0 on reaching MaxWeapons: with 3 the presses give 1, 2,
  // 0, 1, with 2 they give 1, 0, 1, 0. The manager and the player's selector must agree after each
  // press.
  for (int max : {3, 2}) {
    ArmedWorld game;
    GameManager& m = game.Manager();
    game.Weapons().MaxWeapons = max;
    std::vector<int> chosen;
    for (int i = 0; i < 4; ++i) {
      m.ChangeWeapon();
      chosen.push_back(m.WhichWeapon);
      EXPECT_EQ(game.Weapons().WhichWeapon, m.WhichWeapon);
    }
    EXPECT_EQ(chosen, max == 3 ? (std::vector<int>{1, 2, 0, 1}) : (std::vector<int>{1, 0, 1, 0}));
  }
}

TEST(GameManagerWeaponTest, WeaponDisplayShowsTheGunsClipsAndTheReload) {
  ArmedWorld game;
  GameManager& m = game.Manager();
  game.Frames(1);
  // In slot 0, where the player starts, neither the ammunition text nor the reload image is shown.
  EXPECT_FALSE(m.AmmoText->object().ActiveSelf());
  EXPECT_FALSE(m.ReloadIMG->object().ActiveSelf());
  m.ChangeWeapon();
  game.Frames(2);
  Object& model = *game.world.FindWithTag("Player")->GetComponent<Player>()->TheModel;
  // The gun is looked up on the model after the switch to slot 1, so its counts are the ones the
  // text should show.
  GunManager* gun = model.GetComponentInChildren<GunManager>();
  ASSERT_NE(gun, nullptr);
  EXPECT_TRUE(m.AmmoText->object().ActiveSelf());
  EXPECT_EQ(m.AmmoText->text, FormatInt(gun->Bullets) + " | " + FormatInt(gun->Mag));
  EXPECT_FALSE(m.ReloadIMG->object().ActiveSelf());

  CharacterModel& shown = *model.GetComponent<CharacterModel>();
  shown.ShouldReload = true;
  // Places the reload at its midpoint: with a ReloadTime of 2 s the end would lie 1 s ahead, and
  // the image must be half filled.
  shown.ReloadTimestamp = static_cast<float>(game.world.Time()) + gun->ReloadTime / 2;
  m.OnFrame();  // the display alone, before the model's own reload runs on
  EXPECT_TRUE(m.ReloadIMG->object().ActiveSelf());
  EXPECT_NEAR(m.ReloadIMG->FillAmount(), 0.5f, 1e-3);
  // The caption under the image prints the same fill value, so both must come from one number.
  EXPECT_EQ(FindTextInChildren(m.ReloadIMG->object())->text,
            FormatGeneral(m.ReloadIMG->FillAmount()));
}

}  // namespace
}  // namespace roam
