/*
 * Follows input from the keys, the touch buttons and the game's toggles through the shared control
 * hub to the bike, then on to its brakes, restart and engine sounds. Manager() holds the touch and
 * toggle state, the hub holds what the controls make of it, and the bike acts on the hub, so
 * checks compare these stages. Frame counts matter, because a request can be raised in one frame
 * and answered or withdrawn in the next. Start() must run before Mount() and the checks, since it
 * sets the bike, body and hub pointers.
 */
#include <gtest/gtest.h>

#include "bike_fixture.h"
#include "platform/audio/audio_source.h"
#include "platform/input/input.h"
#include "vehicles/bike_audio.h"
#include "vehicles/bike_manager.h"

namespace roam {
namespace {

using namespace roam::platform;

class BikeInputTest : public testing::BikeWorld {
 protected:
  // The player walks up to the bike and gets on.
  void Mount() {
    StandBeside("Bike");
    Run(0.3f);
    Tap("Y");
    Frames(2);
    // A fatal assertion leaves just this helper, not the test that called it.
    ASSERT_TRUE(bike->PlayerOn);
  }
};

TEST_F(BikeInputTest, OnTouchFullThrottleStopsShortOfAWheelieUnlessTheToggleIsOn) {
  Start(DeviceType::Handheld);
  Run(0.5f);
  Mount();
  Manager().AcceDown();
  Frames(12);
  EXPECT_NEAR(Manager().TouchY, 1, 1e-5f);
  EXPECT_NEAR(hub->Vertical, 0.899f, 0.001f);
  Manager().AcceUp();
  Manager().DeccelerateDown();
  // The travel from 1 down to -1 is twice that of the first press, so it gets about twice the
  // frames.
  Frames(25);
  EXPECT_FLOAT_EQ(hub->Vertical, -1) << "braking keeps its full range";
  Manager().DeccelerateUp();
  Manager().WheelieToggle();
  Manager().AcceDown();
  Frames(25);
  EXPECT_NEAR(hub->Vertical, 1, 1e-5f);
  // On foot the toggle gives nothing, whatever the buttons last left.
  Tap("Y");
  Frames(2);
  ASSERT_FALSE(player->InVehicle);
  // The throttle button was not released, so TouchY is still 1 and the hub's zero comes from the
  // player being on foot.
  EXPECT_NEAR(Manager().TouchY, 1, 1e-5f);
  EXPECT_EQ(hub->Vertical, 0);
}

// On touch the game's Reverse toggle says which way the ridden bike goes: at rest the bike
// takes that way once and keeps it.
TEST_F(BikeInputTest, OnTouchTheBikeAtRestGoesTheWayTheReverseToggleSays) {
  Start(DeviceType::Handheld);
  Run(0.5f);
  Mount();
  Run(1);
  ASSERT_LE(bike->bikeSpeed, 0);
  const auto flipsOver = [&](float seconds) {
    int flips = 0;
    bool was = bike->isReverseOn;
    // Comparing after each frame counts a flip there and back as two, where a look at the end
    // alone would show no change.
    for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
      Frames(1);
      flips += bike->isReverseOn != was ? 1 : 0;
      was = bike->isReverseOn;
    }
    return flips;
  };
  Manager().ToggleReverse();
  EXPECT_EQ(flipsOver(1), 1);
  EXPECT_TRUE(bike->isReverseOn);
  EXPECT_FALSE(hub->reverse);
  Manager().ToggleReverse();
  EXPECT_EQ(flipsOver(1), 1);
  EXPECT_FALSE(bike->isReverseOn);

  // On foot the toggle asks nothing of the bike; back on, the bike follows it.
  Tap("Y");
  Frames(2);
  ASSERT_FALSE(player->InVehicle);
  Manager().ToggleReverse();
  // The toggle now says reverse while the bike is still set to go forward, and the difference must
  // wait until the player is back on.
  EXPECT_EQ(flipsOver(1), 0);
  Run(1);
  Tap("Y");
  EXPECT_EQ(flipsOver(1), 1);
  EXPECT_TRUE(bike->isReverseOn);
}

TEST_F(BikeInputTest, TheLeanKeysRampByATenthAFrameAndLetGoAtOnce) {
  Start();
  Run(0.5f);
  world().input().PressKey("F");
  world().input().PressKey("Q");
  Frames(3);
  EXPECT_NEAR(hub->VerticalMassShift, 0.3f, 1e-5f);
  EXPECT_NEAR(hub->HorizontalMassShift, -0.3f, 1e-5f);
  // Ten more steps of 0.1 would make 1.3, so this also shows the clamp at 1 and -1.
  Frames(10);
  EXPECT_FLOAT_EQ(hub->VerticalMassShift, 1);
  EXPECT_FLOAT_EQ(hub->HorizontalMassShift, -1);
  world().input().ReleaseKey("F");
  world().input().ReleaseKey("Q");
  Frames(1);
  EXPECT_EQ(hub->VerticalMassShift, 0);
  EXPECT_EQ(hub->HorizontalMassShift, 0);
  // R asks for a restart while held; X keeps the request as it stands.
  world().input().PressKey("R");
  Frames(1);
  EXPECT_TRUE(hub->restartBike);
  world().input().PressKey("X");
  world().input().ReleaseKey("R");
  Frames(2);
  EXPECT_TRUE(hub->restartBike);
  world().input().ReleaseKey("X");
  Frames(1);
  EXPECT_FALSE(hub->restartBike);
}

TEST_F(BikeInputTest, TheHandbrakeIsTheRearBrakeOnlyOfTheRiddenBike) {
  Start();
  Run(0.5f);
  // The toggle is set before anyone mounts and stays set, so mounting alone brings the brake on.
  Manager().HandbrakeToggle();
  Frames(2);
  EXPECT_FALSE(hub->rearBrakeOn) << "nobody rides the bike";
  Mount();
  Frames(2);
  EXPECT_TRUE(hub->rearBrakeOn);
  EXPECT_FLOAT_EQ(Rear().brakeTorque, bike->frontBrakePower * 0.5f);
}

TEST_F(BikeInputTest, WalkingUpToACrashedBikeRestartsItFromSevenMetresNotFromThree) {
  Start();
  Run(0.5f);
  Object& root = Find("Bike");
  // Far enough away that the walk-up restart cannot undo the crash before it is checked.
  player->transform().SetPosition({0, 1, -30});
  root.transform.SetRotation(Quat::Euler(0, 0, 90));
  Run(1);
  ASSERT_TRUE(bike->crashed);
  // 3 m west of it: outside its entry volume, too near for the walk-up rule.
  const auto standWest = [&](float metres) {
    player->transform().SetPosition(root.transform.Position() + Vec3(-metres, 0.5f, 0));
  };
  standWest(3);
  Run(1);
  EXPECT_TRUE(bike->crashed);
  standWest(7);
  Frames(1);
  EXPECT_FALSE(bike->crashed);
  EXPECT_TRUE(hub->restartBike);
  Frames(1);
  const Vec3 e = root.transform.EulerAngles();
  EXPECT_TRUE(e.z < 1 || e.z > 359) << "back on its wheels: roll " << e.z;
  Run(1);
  EXPECT_FALSE(bike->crashed);
  EXPECT_FALSE(hub->restartBike) << "the controls take the request back the frame after";
}

TEST_F(BikeInputTest, TheEngineLoopsCrossFadeByRevs) {
  Start();
  Run(0.5f);
  const std::vector<AudioSource*> sources = Find("Bike").GetComponents<AudioSource>();
  ASSERT_EQ(sources.size(), 3u);
  const AudioSource& idle = *sources[0];
  const AudioSource& high = *sources[1];
  EXPECT_FALSE(idle.Enabled()) << "a parked bike is silent";
  bike->SetEnabled(false);  // the revs stay where the test puts them
  bike->EngineRPM = 0.9f * bike->MaxEngineRPM;
  Frames(1);
  // With the revs at 0.9 of the maximum, the idle loop's expected pitch is 1 + 0.9 and its volume
  // 1 - 0.9, while the high loop takes 0.9 for both.
  EXPECT_NEAR(idle.pitch, 1.9f, 1e-5f);
  EXPECT_NEAR(idle.volume, 0.1f, 1e-5f);
  EXPECT_NEAR(high.pitch, 0.9f, 1e-5f);
  EXPECT_NEAR(high.volume, 0.9f, 1e-5f);
}

TEST_F(BikeInputTest, MountingStartsTheEngineThenTheIdleLoopASecondLater) {
  Start();
  Run(0.5f);
  Mount();
  const std::vector<AudioSource*> sources = Find("Bike").GetComponents<AudioSource>();
  const AudioSource& engine = *sources[0];
  const BikeAudio& audio = *Find("Bike").GetComponent<BikeAudio>();
  EXPECT_TRUE(engine.Enabled());
  ASSERT_FALSE(engine.OneShots().empty());
  EXPECT_EQ(engine.OneShots().back().clip, audio.engineStartSound);
  // The start sound is a one-shot, so the source's own clip is not yet playing.
  EXPECT_FALSE(engine.IsPlaying());
  Run(1.1f);
  EXPECT_EQ(engine.clip, audio.IdleRPM);
  EXPECT_TRUE(engine.IsPlaying());
  EXPECT_TRUE(sources[1]->IsPlaying());
}

}  // namespace
}  // namespace roam
