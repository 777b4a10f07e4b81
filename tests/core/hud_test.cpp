/*
 * Each test sets fields or presses button handlers on the game manager, the player or a vehicle,
 * steps the world, and then reads which HUD widgets are active and what they display. The HUD
 * picks up a change only when a frame runs, so the order is always set, step, check. Tests that
 * build a HudWorld for each table row start every row from the same state. The crosshair and
 * underwater tables keep one world, so what a row sets stays in force until a later row changes
 * it.
 */
#include "core/hud.h"

#include <gtest/gtest.h>

#include "characters/player.h"
#include "characters/the_cam.h"
#include "game_fixture.h"
#include "platform/controllers/aeroplane_controller.h"
#include "platform/controllers/aeroplane_user_control_4axis.h"
#include "platform/controllers/car_physics_controller.h"
#include "platform/controllers/helicopter_controller.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "vehicles/bike_controller.h"
#include "vehicles/safe_positions.h"
#include "vehicles/vehicle_manager_old.h"

namespace roam {
namespace {

using namespace roam::platform;
using roam::testing::GameWorld;

// The game controller, a bare player and one vehicle of each kind the HUD tells apart.
struct HudWorld : GameWorld {
  // The vehicles differ by the components put on them, and Cart has none, which makes it the
  // unknown kind. The closing frame lets the HUD run once, so a test can check or change widgets
  // straight away.
  HudWorld()
      : GameWorld([](World& w) {
          Object& player = w.CreateObject("ThePlayer");
          player.tag = "Player";
          player.AddComponent<Player>();
          Object& plane = w.CreateObject("Plane");
          plane.AddComponent<AeroplaneController>();
          plane.AddComponent<AeroplaneUserControl4Axis>();
          w.CreateObject("Chopper").AddComponent<HelicopterController>();
          Object& car = w.CreateObject("Car");
          car.AddComponent<CarPhysicsController>();
          car.AddComponent<VehicleManagerOld>();
          w.CreateObject("Trailer");
          w.CreateObject("OtherTrailer");
          w.CreateObject("Cart");  // a kind the HUD does not know
          w.CreateObject("Bike").AddComponent<BikeController>();
          Object& sunk = w.CreateObject("SunkCar");
          sunk.AddComponent<VehicleManagerOld>();
          sunk.AddComponent<SafePositions>();
        }) {
    Frames(1);
  }
  Player& ThePlayer() { return *world.Find("ThePlayer")->GetComponent<Player>(); }
  // Passing nullptr puts the player back on foot. Only TheVehicle is set, not InVehicle, so a test
  // that depends on that flag must set it too.
  void Ride(const char* vehicle) {
    ThePlayer().TheVehicle = vehicle ? world.Find(vehicle) : nullptr;
    Frames(2);
  }
  // Reads the object's own switch, not its parents', so a widget can count as shown inside a
  // hidden group. A Ref<Object> fits both overloads and the non-template one wins; the template
  // serves components and asks the object they sit on.
  static bool Shown(const Ref<Object>& object) { return object->ActiveSelf(); }
  template <class T>
  static bool Shown(const Ref<T>& widget) {
    return widget->object().ActiveSelf();
  }
};

TEST(HudTest, OnFootShowsThePlayerControlsAndResetsTheVehicleOnes) {
  HudWorld game;
  GameManager& m = game.Manager();
  // The flag and the slider start away from their resting values, so the checks below pass only if
  // the on-foot frame really clears them.
  m.IsGrapple = true;
  m.PlaneEngineSlider->SetValue(0.7f);
  game.ThePlayer().Health = 73.5f;
  game.Frames(1);
  EXPECT_FALSE(m.IsGrapple);
  EXPECT_EQ(m.PlaneEngineSlider->Value(), 0);
  EXPECT_FALSE(HudWorld::Shown(m.PlaneEngineSlider));
  EXPECT_TRUE(HudWorld::Shown(m.PlayerPart));
  EXPECT_FALSE(HudWorld::Shown(m.VehiclePart));
  EXPECT_FALSE(HudWorld::Shown(m.HandbrakePart));
  EXPECT_TRUE(HudWorld::Shown(m.MoveAnalogControl));
  EXPECT_FALSE(HudWorld::Shown(m.VehicleTouchControl));
  EXPECT_FALSE(HudWorld::Shown(m.VehicleActionsPart));
  EXPECT_FALSE(HudWorld::Shown(m.GrappleUI));
  EXPECT_FALSE(m.TrailerOn);
  EXPECT_EQ(m.HealthSlider->ValueText()->text, "74 / 100");  // 73.5 rounds to even
  // Standing at a vehicle offers the enter button.
  game.ThePlayer().TempVeh = game.world.Find("Car");
  // TheVehicle is still null here: TempVeh alone is enough to bring up the actions part.
  game.Frames(1);
  EXPECT_TRUE(HudWorld::Shown(m.VehicleActionsPart));
}

TEST(HudTest, VehicleKindsChooseTheirControls) {
  struct Case {
    const char* vehicle;
    bool flight, reverse;
    bool carGasPos;
    bool wheelie = false;
  };
  // Flight picks between the aeroplane directions with the engine slider and the car directions
  // with the gas block. Reverse belongs to the plane alone, not to the other flying kind. Cart
  // falls back to the car controls but takes ChopperGasPos for its gas block, which is why
  // carGasPos is a column of its own.
  for (const Case c : {Case{"Plane", true, true, true}, Case{"Chopper", true, false, true},
                       Case{"Car", false, false, true}, Case{"Cart", false, false, false},
                       Case{"Bike", false, false, true, true}}) {
    HudWorld game;
    GameManager& m = game.Manager();
    game.Ride(c.vehicle);
    EXPECT_EQ(HudWorld::Shown(m.PlaneDirections), c.flight) << c.vehicle;
    EXPECT_EQ(HudWorld::Shown(m.PlaneEngineSlider), c.flight) << c.vehicle;
    EXPECT_EQ(HudWorld::Shown(m.CarDirections), !c.flight) << c.vehicle;
    EXPECT_EQ(HudWorld::Shown(m.GasHolder), !c.flight) << c.vehicle;
    EXPECT_EQ(HudWorld::Shown(m.ReverseUI), c.reverse) << c.vehicle;
    EXPECT_EQ(HudWorld::Shown(m.WheeliePart), c.wheelie) << c.vehicle;
    if (c.wheelie) {
      EXPECT_FALSE(HudWorld::Shown(m.WheelieShow));
      m.WheelieToggle();
      game.Frames(1);
      EXPECT_TRUE(HudWorld::Shown(m.WheelieShow)) << "its indicator follows the toggle";
    }
    // From here to the grapple check the expectations are the same for every row, since being in
    // any vehicle is enough.
    EXPECT_TRUE(HudWorld::Shown(m.VehicleTouchControl)) << c.vehicle;
    EXPECT_FALSE(HudWorld::Shown(m.MoveAnalogControl)) << c.vehicle;
    EXPECT_TRUE(HudWorld::Shown(m.HandbrakePart)) << c.vehicle;
    EXPECT_TRUE(HudWorld::Shown(m.VehiclePart)) << c.vehicle;
    EXPECT_FALSE(HudWorld::Shown(m.PlayerPart)) << c.vehicle;
    EXPECT_TRUE(HudWorld::Shown(m.GrappleUI)) << c.vehicle;
    // The throttle block slides toward its mark at GasTransitionSpeed.
    const Vec3 target = (c.carGasPos ? m.CarGasPos : m.ChopperGasPos)->transform.Position();
    // The block starts 100 units off its mark. After 60 frames, one second, 80 units remain, so it
    // covers 20 units a second. The next 300 frames could carry it 100 units, more than the 80
    // left, so the last check also proves that it stops at the mark and does not overshoot.
    m.GasHolder->transform.SetPosition(target + Vec3(0, 100, 0));
    game.Frames(60);
    EXPECT_NEAR((m.GasHolder->transform.Position() - target).Magnitude(), 80, 0.5f) << c.vehicle;
    game.Frames(300);
    EXPECT_NEAR((m.GasHolder->transform.Position() - target).Magnitude(), 0, 1e-3) << c.vehicle;
  }
}

TEST(HudTest, IndicatorsFollowTheirFlagsAndTheRampRunsInAVehicle) {
  HudWorld game;
  GameManager& m = game.Manager();
  game.Ride("Plane");
  m.HandbrakeToggle();
  m.ToggleReverse();
  m.GrappleToggle();
  m.RightDown();
  game.Frames(1);
  EXPECT_TRUE(HudWorld::Shown(m.HandbrakeShow));
  EXPECT_TRUE(HudWorld::Shown(m.ReverseBikeEffect));
  EXPECT_TRUE(HudWorld::Shown(m.GrappleOn));
  EXPECT_FALSE(HudWorld::Shown(m.GrappleOff));
  // RightDown only starts the ramp. The single frame since then has moved TouchX one step, from 0
  // to 0.05.
  EXPECT_NEAR(m.TouchX, 0.05f, 1e-6);
  m.ToggleRun();
  game.Frames(1);
  // These two are switched through the image component's own enabled flag, not through the
  // object's active state, so Shown would not tell them apart.
  EXPECT_TRUE(m.RunShowImg->Enabled());
  EXPECT_FALSE(m.AimShowImg->Enabled());
}

// The crosshair is up only while the player's camera aims, and not over the full map.
TEST(HudTest, TheCrosshairShowsWhileThePlayerAims) {
  HudWorld game;
  GameManager& m = game.Manager();
  // The player has no camera yet, so this frame also proves that the HUD copes with an empty
  // camera reference.
  game.Frames(1);
  EXPECT_FALSE(HudWorld::Shown(m.AimCrosshair)) << "no camera";
  Object& rig = game.world.CreateObject("Rig");
  TheCam& cam = rig.AddComponent<TheCam>();
  cam.SetEnabled(false);  // aiming is set by hand here
  game.ThePlayer().TheCam = &rig;
  struct Case {
    bool aiming, map, shown;
  };
  for (const Case c : {Case{false, false, false}, Case{true, false, true}, Case{true, true, false},
                       Case{false, false, false}}) {
    SCOPED_TRACE(::testing::Message() << "aiming " << c.aiming << ", map " << c.map);
    cam.IsAiming = c.aiming;
    // ToggleMap flips the state, so it is called only when the row wants the other one: the third
    // row opens the map and the fourth closes it again.
    if (m.IsMap != c.map) m.ToggleMap();
    game.Frames(1);
    EXPECT_EQ(HudWorld::Shown(m.AimCrosshair), c.shown);
  }
}

TEST(HudTest, VehicleHealthBarGivesWayToTheEngineDeadWarningWhichOutlastsTheRide) {
  HudWorld game;
  GameManager& m = game.Manager();
  VehicleManagerOld& car = *game.world.Find("Car")->GetComponent<VehicleManagerOld>();
  car.Health = 750;
  game.Ride("Car");
  EXPECT_TRUE(HudWorld::Shown(m.VehicleHealthSlider));
  EXPECT_FALSE(HudWorld::Shown(m.EngineDeadWarning));
  // The slider holds a fraction, 750 / 1000 = 0.75, while its caption gives the points themselves.
  EXPECT_FLOAT_EQ(m.VehicleHealthSlider->Value(), 0.75f);
  EXPECT_EQ(m.VehicleHealthSlider->ValueText()->text, "750/1000 HP");
  car.Health = 0;
  game.Frames(1);
  EXPECT_FALSE(HudWorld::Shown(m.VehicleHealthSlider));
  EXPECT_TRUE(HudWorld::Shown(m.EngineDeadWarning));
  game.Ride(nullptr);
  EXPECT_FALSE(HudWorld::Shown(m.VehicleHealthSlider));
  EXPECT_TRUE(HudWorld::Shown(m.EngineDeadWarning));  // left as it was
}

TEST(HudTest, TrailerButtonsFollowTheHitchAndTheTrailerInReach) {
  struct Case {
    bool hitched, inReach;
    bool group, hitch, unhitch;
  };
  // The group shows when either condition holds. The hitch button follows the trailer in reach and
  // the unhitch button follows the one already hitched, so the last row shows both at once.
  for (const Case c :
       {Case{false, false, false, false, false}, Case{false, true, true, true, false},
        Case{true, false, true, false, true}, Case{true, true, true, true, true}}) {
    HudWorld game;
    GameManager& m = game.Manager();
    VehicleManagerOld& car = *game.world.Find("Car")->GetComponent<VehicleManagerOld>();
    if (c.hitched) car.TheTrailer = game.world.Find("Trailer");
    if (c.inReach) m.TrailerToBe = game.world.Find("OtherTrailer");
    game.Ride("Car");
    EXPECT_EQ(HudWorld::Shown(m.TrailerUI), c.group) << c.hitched << c.inReach;
    // With the group hidden its buttons cannot be seen, so their own switches are left unchecked.
    if (c.group) {
      EXPECT_EQ(HudWorld::Shown(m.EngagePart), c.hitch) << c.hitched << c.inReach;
      EXPECT_EQ(HudWorld::Shown(m.DiseEngagePart), c.unhitch) << c.hitched << c.inReach;
    }
    EXPECT_EQ(m.TrailerOn, c.hitched);
    // The test clears neither TheTrailer nor TrailerToBe, so leaving the car must by itself hide
    // the group and drop TrailerOn.
    game.Ride(nullptr);
    EXPECT_FALSE(HudWorld::Shown(m.TrailerUI));
    EXPECT_FALSE(m.TrailerOn);
  }
}

TEST(HudTest, CameraResetButtonShowsWhileAVehicleCameraWasTurnedByHand) {
  HudWorld game;
  GameManager& m = game.Manager();
  TheCam& rig = game.world.CreateObject("Rig").AddComponent<TheCam>();
  m.TheMainCam = &rig;
  // VehicleTimestamp is a moment in world time, and the button may show until it passes. One
  // second ahead would be enough in a vehicle, so on foot the button stays hidden for want of a
  // vehicle alone.
  rig.VehicleTimestamp = static_cast<float>(game.world.Time()) + 1;
  game.Frames(1);
  EXPECT_FALSE(HudWorld::Shown(m.CamResetBtn));  // on foot
  game.Ride("Car");
  // Renewed because Ride has used up two frames. The 1.1 s run further down then carries the clock
  // past this moment.
  rig.VehicleTimestamp = static_cast<float>(game.world.Time()) + 1;
  game.Frames(1);
  EXPECT_TRUE(HudWorld::Shown(m.CamResetBtn));
  game.Run(1.1f);
  EXPECT_FALSE(HudWorld::Shown(m.CamResetBtn));
}

TEST(HudTest, OpenMapSkipsTheControlsReadoutsAndRamp) {
  HudWorld game;
  GameManager& m = game.Manager();
  game.Ride("Car");
  m.MapScaleSlider->SetValue(2.5f);
  m.ToggleMap();
  game.Frames(1);
  // The caption is kept before the health changes, to prove later that it was not rewritten under
  // the map.
  const std::string health = m.HealthSlider->ValueText()->text;
  // These three changes are made while the map is open. None may reach the HUD during the next
  // five frames, yet none may be lost, as the checks after closing show.
  m.RightDown();
  game.ThePlayer().Health = 20;
  m.WhichWeapon = 2;
  game.Frames(5);
  EXPECT_EQ(m.MapScale, 2.5f);
  EXPECT_TRUE(HudWorld::Shown(m.FullMapHud));
  EXPECT_FALSE(HudWorld::Shown(m.SmallMapHud));
  EXPECT_FALSE(HudWorld::Shown(m.VehicleActionsPart));
  EXPECT_FALSE(HudWorld::Shown(m.VehiclePart));
  EXPECT_FALSE(HudWorld::Shown(m.PlayerPart));
  EXPECT_EQ(m.TouchX, 0);
  EXPECT_EQ(m.WeaponText->text, "0");
  EXPECT_EQ(m.HealthSlider->ValueText()->text, health);
  // Escape closes it, and everything goes on.
  game.world.input().PressKey("Escape");
  // One frame both closes the map and refreshes the readouts, so the key is handled before them.
  // TouchX gains exactly one step, which shows that the held button was remembered but no ramp
  // built up under the map.
  game.Frames(1);
  game.world.input().ReleaseKey("Escape");
  EXPECT_FALSE(m.IsMap);
  EXPECT_EQ(m.WeaponText->text, "2");
  EXPECT_NEAR(m.TouchX, 0.05f, 1e-6);
  EXPECT_EQ(m.HealthSlider->ValueText()->text, "20 / 100");
}

TEST(HudTest, BoostMeterEmptiesOverTheBoostAndRefillsOverTheCooldown) {
  HudWorld game;
  GameManager& m = game.Manager();
  // BoostTimestamp is the moment the boost ends. Half the meter is left after 1 s, so the whole
  // boost lasts about 2 s.
  m.BoostTimestamp = static_cast<float>(game.world.Time()) + m.BoostTime;
  game.Run(1);
  EXPECT_TRUE(m.IsBoosting);
  EXPECT_NEAR(m.BoostFill->FillAmount(), 0.5f, 0.03f);
  // A pause holds the boost where it stands (from the frame that reads the flag).
  m.PauseToggle();
  game.Frames(1);
  const float held = m.BoostFill->FillAmount();
  game.Run(5);
  EXPECT_TRUE(m.IsBoosting);
  EXPECT_EQ(m.BoostFill->FillAmount(), held);
  m.PauseToggle();
  // About 1 s of boost was left at the pause, so 1.05 s ends it and barely starts the cooldown.
  // Another 5 s refills half the meter, which makes the cooldown about 10 s, and 5.1 s more passes
  // its end, where the fill stops at 1.
  game.Run(1.05f);
  EXPECT_FALSE(m.IsBoosting);
  EXPECT_LT(m.BoostFill->FillAmount(), 0.03f);
  game.Run(5);
  EXPECT_NEAR(m.BoostFill->FillAmount(), 0.5f, 0.03f);
  game.Run(5.1f);
  EXPECT_EQ(m.BoostFill->FillAmount(), 1);
  game.Run(3);
  EXPECT_EQ(m.BoostFill->FillAmount(), 1);
}

TEST(HudTest, RepairMeterFillsOverItsCooldownAndTheFlashInOneSecond) {
  HudWorld game;
  GameManager& m = game.Manager();
  EXPECT_EQ(m.FixImgFill->FillAmount(), 0);
  m.FixTimestamp = static_cast<float>(game.world.Time()) + m.FixTime;
  m.ShowFixTimestamp = static_cast<float>(game.world.Time()) + 1;
  game.Run(0.5f);
  EXPECT_NEAR(m.ShowFixImgFill->FillAmount(), 0.5f, 0.03f);
  game.Run(0.6f);
  EXPECT_EQ(m.ShowFixImgFill->FillAmount(), 0);
  // This brings the total to 0.5 + 0.6 + 13.9 = 15 s, half of a cooldown of about 30 s. The 15.1 s
  // that follow pass its end, and the fill returns to its idle value of 0.
  game.Run(13.9f);
  EXPECT_NEAR(m.FixImgFill->FillAmount(), 0.5f, 0.01f);
  game.Run(15.1f);
  EXPECT_EQ(m.FixImgFill->FillAmount(), 0);
}

}  // namespace
}  // namespace roam

namespace roam {
namespace {

TEST(HudTest, TheUnderwaterCountdownShowsFromTwoSecondsIntoTheWaitUntilItEnds) {
  HudWorld game;
  // Ride sets only TheVehicle, and the countdown needs this flag as well.
  game.ThePlayer().InVehicle = true;
  game.Ride("SunkCar");
  Object& car = *game.world.Find("SunkCar");
  SafePositions& safe = *car.GetComponent<SafePositions>();
  const Ref<Slider>& bar = game.Manager().EngineWaterSlider;
  struct Case {
    float height;
    float left;  // seconds to the end of the countdown
    bool shown;
  };
  // The bar needs the car below height 0 and a countdown in its later part: 7.5 s left shows it
  // and 8.5 s does not. A countdown already over, at -1, hides it too, and so does a car at 0.5 m
  // with time still left.
  for (const Case& c : {Case{-5, 7.5f, true}, Case{-5, 0.5f, true}, Case{-0.1f, 3, true},
                        Case{-5, 8.5f, false}, Case{-5, -1, false}, Case{0.5f, 3, false}}) {
    SCOPED_TRACE(::testing::Message() << c.height << " m, " << c.left << " s");
    car.transform.SetPosition({0, c.height, 0});
    // The frame advances the clock before the HUD reads it.
    safe.timestamp = static_cast<float>(game.world.Time() + 1.0 / 60) + c.left;
    game.Frames(1);
    EXPECT_EQ(HudWorld::Shown(bar), c.shown);
    if (c.shown) {
      // The bar holds the seconds left, not a fraction of the wait.
      EXPECT_NEAR(bar->Value(), c.left, 1e-3f);
    }
  }
  game.ThePlayer().InVehicle = false;
  game.Frames(1);
  EXPECT_FALSE(HudWorld::Shown(bar));
}

}  // namespace
}  // namespace roam
