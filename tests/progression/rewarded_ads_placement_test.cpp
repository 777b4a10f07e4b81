/*
 * Plays rewarded videos with a preset ending and checks what the player gets for each. Play builds
 * a world whose settings fix the result, puts the player in a damaged car and waits until a video
 * is ready; the test then calls ShowAd and looks at the log, the car and the game manager two
 * frames later. Repair must undo two separate things, the Health number and the CarDamage state.
 */
#include "progression/rewarded_ads_placement.h"

#include <gtest/gtest.h>

#include <string>

#include "../vehicles/vehicle_fixture.h"
#include "characters/player.h"
#include "platform/controllers/car_damage.h"
#include "platform/core/log.h"
#include "platform/core/settings.h"
#include "vehicles/vehicle_prefabs.h"

namespace roam {
namespace {

using namespace roam::platform;

// The player in a battered car on the physics controller; the videos end as `result` says.
class RewardedVideo : public testing::VehicleWorld {
 protected:
  void Play(const char* result, bool adsOff = false) {
    std::string error;
    // The text laid over the built-in settings is, for "finished", {"ads": {"rewardedResult":
    // "finished"}}. It must be in place before the GameWorld is made, because Options() copies it
    // in.
    settings = *Settings::FromText(Settings::BuiltInText(),
                                   std::string(R"({"ads": {"rewardedResult": ")") + result + "\"}}",
                                   error);
    game = std::make_unique<testing::GameWorld>(
        [](World& w) {
          Object& ground = w.CreateObject("Ground");
          // The box is 2 high and centred at y = -1, so its top is at y = 0.
          ground.transform.SetPosition(Vec3(0, -1, 0));
          ground.AddComponent<BoxCollider>().size = Vec3(100, 2, 100);
          BuildPlayerWithCamera(w);
          BuildPhysicsCar(w, "Car", {0, 0.6f, 10});
        },
        Options());
    if (adsOff) {
      game->world.store().SetInt("Ads", 1);
      game->world.LoadSceneNow(0);
    }
    // Looked up after the possible reload, so that the pointer belongs to the scene now running.
    player = world().FindWithTag("Player")->GetComponent<Player>();
    Run(0.5f);
    // Driver and car are linked from both sides, as each holds its own reference to the other.
    ManagerOf("Car").TheP = player;
    player->TheVehicle = &Find("Car");
    ManagerOf("Car").Health = 100;
    Object& car = Find("Car");
    car.GetComponent<CarDamage>()->ApplyImpact(car.transform.Position() + Vec3(0, 0.5f, 2),
                                               {0, 0, 20});
    Run(1);  // the video is ready
  }
  WorldOptions Options() {
    WorldOptions options;
    options.settings = settings;
    return options;
  }
  // Fetched on each call because Play replaces the whole game.
  RewardedAdsPlacement& Rewarded() {
    return *world().FindWithTag("GameController")->GetComponent<RewardedAdsPlacement>();
  }
  Settings settings;
};

TEST_F(RewardedVideo, WatchedToTheEndRepairsTheCarEvenWithInterstitialsOff) {
  for (bool adsOff : {false, true}) {
    Play("finished", adsOff);
    Rewarded().ShowAd("");
    Frames(2);
    EXPECT_TRUE(world().log().Contains("Ad Finished. Rewarding player...")) << adsOff;
    EXPECT_EQ(ManagerOf("Car").Health, ManagerOf("Car").MaxHealth);
    EXPECT_FALSE(Find("Car").GetComponent<CarDamage>()->IsDamaged());
    // The timestamp is the moment the flash ends, so it must still lie ahead of the current time.
    EXPECT_GT(Manager().ShowFixTimestamp, static_cast<float>(world().Time())) << "the flash";
    EXPECT_EQ(Manager().FixTimestamp, 0) << "the paid repair's cooldown is untouched";
  }
}

TEST_F(RewardedVideo, SkippedOrFailedGivesNothingAndSaysSo) {
  const struct {
    const char* result;
    const char* line;
  } cases[] = {{"skipped", "Ad skipped. Son, I am dissapointed in you"},
               {"failed", "I swear this has never happened to me before"}};
  for (const auto& c : cases) {
    Play(c.result);
    Rewarded().ShowAd("");
    Frames(2);
    EXPECT_TRUE(world().log().Contains(c.line)) << c.result;
    EXPECT_EQ(ManagerOf("Car").Health, 100);
    EXPECT_TRUE(Find("Car").GetComponent<CarDamage>()->IsDamaged());
  }
}

TEST_F(RewardedVideo, TheReadyLightBlinksOnlyWhileAVideoIsReady) {
  Play("finished");
  Object& light = *Rewarded().AdReadyShow;
  // Each frame sets one of the two flags, so both end up true only if the light was seen on and
  // off.
  bool sawOn = false, sawOff = false;
  for (int i = 0; i < 250; ++i) {  // 5 s
    Frames(1);
    (light.ActiveSelf() ? sawOn : sawOff) = true;
  }
  EXPECT_TRUE(sawOn && sawOff);
  Rewarded().ShowAd("");
  Frames(1);
  EXPECT_FALSE(light.ActiveSelf()) << "showing: none ready";
}

}  // namespace
}  // namespace roam
