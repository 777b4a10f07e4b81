/*
 * Drives the transition overlay with frames of chosen length and checks its timing. TransitionTime
 * must be set before AddTime, which starts the countdown afresh; the slider and the fill image
 * then show the share of time left until the holder is hidden.
 */
#include "core/transition.h"

#include <gtest/gtest.h>

#include <vector>

#include "game_fixture.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"

namespace roam {
namespace {

using namespace roam::platform;
using roam::testing::GameWorld;

Transition& TheTransition(GameWorld& game) {
  return *game.Manager().object().GetComponent<Transition>();
}

TEST(TransitionTest, OneSecondTransitionStepsItsWidgetsByATenthAndThenHides) {
  GameWorld game;
  game.Frames(1);
  Transition& t = TheTransition(game);
  t.TransitionTime = 1;
  t.AddTime();
  std::vector<float> fills;
  float last = -1;
  // Seventy frames make 1.4 s, and index 52 ends at 1.06 s, by when the one-second overlay must be
  // gone.
  for (int i = 0; i < 70; ++i) {
    game.Frames(1, 0.02f);
    if (t.TransitionHolder->ActiveSelf()) {
      EXPECT_FLOAT_EQ(t.TheSlider[0]->Value(), t.Bg[0]->FillAmount());
      if (t.Bg[0]->FillAmount() != last) fills.push_back(last = t.Bg[0]->FillAmount());
    }
    if (i >= 52) {
      EXPECT_FALSE(t.TransitionHolder->ActiveSelf()) << i;
    }
  }
  // Refreshed every tenth of a second, give or take a frame: 1, 0.9, 0.8 ... roughly.
  ASSERT_GE(fills.size(), 8u);
  ASSERT_LE(fills.size(), 11u);
  EXPECT_NEAR(fills[0], 1, 0.03f);
  for (std::size_t k = 1; k < fills.size(); ++k) {
    // A refresh after five or six frames lowers the fill by 0.10 or 0.12, which the bounds 0.09
    // and 0.13 admit.
    EXPECT_GE(fills[k - 1] - fills[k], 0.09f) << k;
    EXPECT_LE(fills[k - 1] - fills[k], 0.13f) << k;
  }
}

TEST(TransitionTest, HKeyStartsATransitionAndANewOneRestartsIt) {
  GameWorld game;
  game.Frames(1);
  Transition& t = TheTransition(game);
  EXPECT_FALSE(t.TransitionHolder->ActiveSelf());
  game.world.input().PressKey("H");
  game.Frames(1);
  game.world.input().ReleaseKey("H");
  EXPECT_TRUE(t.TransitionHolder->ActiveSelf());
  game.Run(2.5f);
  t.TransitionTime = 1;
  t.AddTime();
  game.Run(0.9f);
  EXPECT_TRUE(t.TransitionHolder->ActiveSelf());
  // Now 1.1 s after AddTime: the new length replaced what was left of the first.
  game.Run(0.2f);
  EXPECT_FALSE(t.TransitionHolder->ActiveSelf());
}

TEST(TransitionTest, TransitionOfNoLengthShowsNothingLeft) {
  GameWorld game;
  game.Frames(1);
  Transition& t = TheTransition(game);
  t.TransitionTime = 0;
  t.AddTime();
  game.Frames(3);
  // Time left over a length of zero would be 0/0, and a NaN would fail this comparison.
  EXPECT_EQ(t.NormalizedTime, 0);
  EXPECT_EQ(t.TheSlider[0]->Value(), 0);
  EXPECT_FALSE(t.TransitionHolder->ActiveSelf());
}

}  // namespace
}  // namespace roam
