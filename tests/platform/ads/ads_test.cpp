/*
 * Steps a world frame by frame to check when interstitial and rewarded adverts load, show and end.
 * The delay, the outcome and the identifiers can be set as JSON laid over the built-in settings.
 * The world's frames move the adverts on, so a test loads or initializes, runs enough frames to
 * cover the delay, shows, and runs one more frame for the advert to end and its callback to be
 * called.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/interstitial_ads.h"
#include "platform/ads/rewarded_ads.h"
#include "platform/core/settings.h"
#include "platform/scene/world.h"

namespace roam::platform {
namespace {

// A world whose advert settings are replaced by `adsJson` (the members of "ads").
std::unique_ptr<World> WorldWithAds(const std::string& adsJson) {
  // A text that is refused fails the test but still yields a world, on default options, so callers
  // may use the pointer unchecked.
  std::string error;
  std::optional<Settings> settings =
      Settings::FromText(Settings::BuiltInText(), "{\"ads\": {" + adsJson + "}}", error);
  EXPECT_TRUE(settings) << error;
  WorldOptions options;
  if (settings) options.settings = *settings;
  return std::make_unique<World>(std::move(options));
}

// At the default step ten frames make one second, which the frame counts below rely on.
void Frames(World& world, int count, float dt = 0.1f) {
  for (int i = 0; i < count; ++i) world.Frame(dt);
}

TEST(AdsTest, InterstitialLoadsAfterTheDelayInUnscaledTime) {
  auto world = WorldWithAds("\"loadDelaySeconds\": 1.0, \"interstitialUnitId\": \"unit-7\"");
  const std::string unit = world->settings().GetString("ads.interstitialUnitId");
  auto ad = world->GetService<InterstitialAds>().Create(unit);
  int loaded = 0;
  ad->onLoaded = [&] { ++loaded; };
  ad->LoadAd(AdRequest::Default());
  world->SetTimeScale(0);  // paused: adverts load all the same
  EXPECT_FALSE(ad->IsLoaded());
  Frames(*world, 9);
  EXPECT_FALSE(ad->IsLoaded()) << "0.9 s of 1 s";
  EXPECT_FALSE(ad->Show());
  EXPECT_FALSE(world->log().Contains("advert shown"));
  Frames(*world, 1);
  EXPECT_TRUE(ad->IsLoaded());
  EXPECT_EQ(loaded, 1);

  int closed = 0;
  ad->onClosed = [&] { ++closed; };
  ASSERT_TRUE(ad->Show());
  EXPECT_TRUE(world->log().Contains("advert shown: interstitial unit-7"));
  EXPECT_FALSE(ad->IsLoaded()) << "an advert shows once";
  EXPECT_FALSE(ad->Show());
  // The advert stays open until the next frame; the five frames after that show that onClosed is
  // not called again.
  Frames(*world, 1);
  EXPECT_TRUE(ad->WasClosed());
  EXPECT_EQ(closed, 1);
  Frames(*world, 5);
  EXPECT_EQ(closed, 1);

  // Loading again starts the delay over.
  ad->LoadAd();
  Frames(*world, 5);
  EXPECT_FALSE(ad->IsLoaded());
  Frames(*world, 5);
  EXPECT_TRUE(ad->IsLoaded());
}

TEST(AdsTest, InterstitialThatFailsNeverLoads) {
  auto world = WorldWithAds("\"loadDelaySeconds\": 0.5, \"interstitialFails\": true");
  auto ad = world->GetService<InterstitialAds>().Create("unit-9");
  int failed = 0;
  ad->onFailedToLoad = [&] { ++failed; };
  ad->LoadAd();
  // Two seconds, four times the delay, so a late load or a repeated failure callback would show.
  Frames(*world, 20);
  EXPECT_FALSE(ad->IsLoaded());
  EXPECT_EQ(ad->CurrentState(), InterstitialAd::State::FailedToLoad);
  EXPECT_EQ(failed, 1);
  EXPECT_TRUE(world->log().Contains("advert failed to load: interstitial unit-9"));
  EXPECT_FALSE(ad->Show());
}

TEST(AdsTest, InterstitialsLiveAsLongAsTheirHolder) {
  auto world = WorldWithAds("\"loadDelaySeconds\": 0.0");
  auto& service = world->GetService<InterstitialAds>();
  auto kept = service.Create("a");
  // The service does not keep an advert alive: this one dies at the end of the statement, though
  // its load has been asked for, and LiveCount is left with one.
  service.Create("b")->LoadAd();  // nobody keeps it
  kept->LoadAd();
  Frames(*world, 1);
  EXPECT_TRUE(kept->IsLoaded()) << "a zero delay loads at the next frame";
  EXPECT_EQ(service.LiveCount(), 1u);
}

// Each way a rewarded video can end, as the setting names it.
TEST(AdsTest, RewardedResultFollowsTheSetting) {
  // The last row is a value the setting does not know: it ends as failed and the log names it, a
  // complaint that must be missing for the other rows.
  struct Case {
    const char* setting;
    ShowResult result;
    const char* logged;
  };
  const Case cases[] = {{"finished", ShowResult::Finished, "advert result: finished"},
                        {"skipped", ShowResult::Skipped, "advert result: skipped"},
                        {"failed", ShowResult::Failed, "advert result: failed"},
                        {"watched", ShowResult::Failed, "advert result: failed"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    auto world = WorldWithAds(std::string("\"loadDelaySeconds\": 0.5, \"rewardedResult\": \"") +
                              c.setting + "\"");
    RewardedAds& ads = world->GetService<RewardedAds>();
    ads.Initialize(world->settings().GetString("ads.rewardedGameId"));
    EXPECT_TRUE(ads.IsInitialized());
    // An empty placement name stands for the default placement.
    EXPECT_FALSE(ads.IsReady(""));
    Frames(*world, 4);
    EXPECT_FALSE(ads.IsReady("")) << "0.4 s of 0.5 s";
    Frames(*world, 1);
    ASSERT_TRUE(ads.IsReady(""));
    ASSERT_TRUE(ads.IsReady(ads.DefaultPlacement()));

    std::vector<ShowResult> results;
    ads.Show("", [&](ShowResult r) { results.push_back(r); });
    EXPECT_TRUE(world->log().Contains("advert shown: rewarded " + ads.DefaultPlacement()));
    EXPECT_TRUE(ads.IsShowing());
    EXPECT_FALSE(ads.IsReady(""));
    EXPECT_TRUE(results.empty()) << "the video plays until the next frame";
    Frames(*world, 1);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], c.result);
    EXPECT_TRUE(world->log().Contains(c.logged));
    EXPECT_EQ(world->log().Contains("unknown value \"watched\""),
              std::string(c.setting) == "watched");
    // The next video loads after the same delay.
    EXPECT_FALSE(ads.IsReady(""));
    // Five frames of 0.1 s cover the 0.5 s delay, which is counted anew after the video has ended.
    Frames(*world, 5);
    EXPECT_TRUE(ads.IsReady(""));
    Frames(*world, 3);
    EXPECT_EQ(results.size(), 1u) << "one result per show";
  }
}

TEST(AdsTest, RewardedRefusesWhatIsNotReady) {
  auto world = WorldWithAds("\"loadDelaySeconds\": 0.2");
  RewardedAds& ads = world->GetService<RewardedAds>();
  std::vector<ShowResult> results;
  const auto record = [&](ShowResult r) { results.push_back(r); };

  // Not started: nothing is ready and a show fails at once.
  ads.Show("", record);
  // The callback has run before Show returns, unlike that of a video that plays, which waits for
  // the next frame.
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0], ShowResult::Failed);
  ads.Initialize("");
  EXPECT_FALSE(ads.IsInitialized());
  EXPECT_TRUE(world->log().Contains("no game identifier"));

  ads.Initialize("game-1");
  Frames(*world, 2);
  EXPECT_TRUE(ads.IsReady(""));
  EXPECT_FALSE(ads.IsReady("bonusVideo")) << "only the configured placement exists";
  ads.Show("bonusVideo", record);
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[1], ShowResult::Failed);
  EXPECT_TRUE(world->log().Contains("advert placement unknown: bonusVideo"));
  EXPECT_TRUE(ads.IsReady("")) << "a refused show leaves the video ready";

  // Starting again with the same identifier (a reloaded scene) keeps the ready video.
  ads.Initialize("game-1");
  // No frame has run since the second Initialize, so a video that had to wait out the 0.2 s delay
  // again could not be ready yet.
  EXPECT_TRUE(ads.IsReady(""));
}

TEST(AdsTest, AVideoPlayingWhenTheSceneChangesEndsUnseen) {
  auto world = WorldWithAds("\"loadDelaySeconds\": 0.0");
  world->SetScenes({{"world", [](World&) {}}});
  ASSERT_TRUE(world->LoadSceneNow(0));
  RewardedAds& ads = world->GetService<RewardedAds>();
  ads.Initialize("game-1");
  Frames(*world, 1);
  int calls = 0;
  ads.Show("", [&](ShowResult) { ++calls; });
  // Reloading before the next frame cuts the video off before its result is delivered; the
  // callback is then dropped, not called with Failed or Skipped.
  ASSERT_TRUE(world->LoadSceneNow(0));
  Frames(*world, 3);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(ads.IsReady("")) << "and the next one loads";
}

}  // namespace
}  // namespace roam::platform
