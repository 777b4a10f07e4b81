/*
 * Counts interstitial adverts by the lines they leave in the world's log and asks InterstitialAds
 * how many are live. ShowAd displays an advert that has finished loading and otherwise shows
 * nothing. The 1.2 s runs give a load time to finish.
 */
#include "progression/g_ads.h"

#include <gtest/gtest.h>

#include <string>

#include "../core/game_fixture.h"
#include "platform/ads/interstitial_ads.h"
#include "platform/core/log.h"

namespace roam {
namespace {

using namespace roam::platform;

int Shown(World& world) {
  int shown = 0;
  for (const std::string& line : world.log().Lines())
    if (line.find("advert shown: interstitial interstitial-demo-unit") != std::string::npos)
      ++shown;
  return shown;
}

GAds& Ads(World& world) {
  return *world.FindWithTag("GameController")->GetComponent<GAds>();
}

TEST(GAdsTest, ABreakShowsTheLoadedAdvertAndOneTooEarlyOnlyStartsTheNextLoad) {
  testing::GameWorld game;
  game.Frames(1);
  Ads(game.world).ShowAd();  // the first advert is still loading
  EXPECT_EQ(Shown(game.world), 0);
  game.Run(1.2f);
  Ads(game.world).ShowAd();
  EXPECT_EQ(Shown(game.world), 1);
  Ads(game.world).ShowAd();  // the next one has only just started loading
  EXPECT_EQ(Shown(game.world), 1);
  game.Run(1.2f);
  Ads(game.world).ShowAd();
  EXPECT_EQ(Shown(game.world), 2) << "no rate limit";
}

TEST(GAdsTest, TheAdsKeyStopsLoadingAndShowing) {
  testing::GameWorld game;
  // The key is stored before the scene is loaded again, so the reloaded scene starts with it set.
  game.world.store().SetInt("Ads", 1);
  game.world.LoadSceneNow(0);
  game.Frames(1);
  EXPECT_EQ(game.world.GetService<InterstitialAds>().LiveCount(), 0u);
  game.Run(1.2f);
  Ads(game.world).ShowAd();
  game.Run(1.2f);
  // If the call 1.2 s earlier had started a load, an advert would be ready now.
  Ads(game.world).ShowAd();
  EXPECT_EQ(Shown(game.world), 0);
  EXPECT_EQ(game.world.GetService<InterstitialAds>().LiveCount(), 0u);
}

}  // namespace
}  // namespace roam
