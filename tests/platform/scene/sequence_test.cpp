#include "platform/scene/sequence.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/scene/world.h"

namespace roam::platform {
namespace {

using ::testing::ElementsAre;

class Blinker : public Component {
  ROAM_COMPONENT(Blinker)
 public:
  std::vector<std::string> log;

  Sequence Blink(float seconds) {
    log.push_back("begin");
    co_await Wait(seconds);
    log.push_back("after wait");
    co_await NextFrame();
    log.push_back("next frame");
  }
};

class SelfStopper : public Component {
  ROAM_COMPONENT(SelfStopper)
 public:
  int steps = 0;
  Sequence Run() {
    for (;;) {
      ++steps;
      if (steps == 3) StopAllSequences();
      co_await NextFrame();
    }
  }
};

TEST(SequenceTest, RunsToFirstWaitAtOnceThenResumesStrictlyAfterTheWait) {
  World world;
  Blinker& b = world.CreateObject("b").AddComponent<Blinker>();
  b.StartSequence(b.Blink(0.5f));
  EXPECT_THAT(b.log, ElementsAre("begin"));
  world.Frame(0.25f);
  world.Frame(0.25f);  // exactly 0.5 s later: not strictly past yet
  EXPECT_THAT(b.log, ElementsAre("begin"));
  world.Frame(0.01f);
  EXPECT_THAT(b.log, ElementsAre("begin", "after wait"));
  world.Frame(0.01f);
  EXPECT_THAT(b.log, ElementsAre("begin", "after wait", "next frame"));
}

TEST(SequenceTest, PausedGameTimeHoldsTheWait) {
  World world;
  Blinker& b = world.CreateObject("b").AddComponent<Blinker>();
  b.StartSequence(b.Blink(0.1f));
  world.SetTimeScale(0);
  for (int i = 0; i < 20; ++i) world.Frame(0.1f);
  EXPECT_THAT(b.log, ElementsAre("begin"));
  world.SetTimeScale(1);
  world.Frame(0.2f);
  EXPECT_THAT(b.log, ElementsAre("begin", "after wait"));
}

TEST(SequenceTest, EndsWithItsComponent) {
  World world;
  Object& o = world.CreateObject("o");
  Blinker& b = o.AddComponent<Blinker>();
  b.StartSequence(b.Blink(1.0f));
  world.Remove(o);
  world.Frame(0.1f);
  for (int i = 0; i < 20; ++i) world.Frame(0.1f);  // nothing left to resume, nothing dangles
  SUCCEED();
}

TEST(SequenceTest, StopAllFromInsideTheSequenceIsSafe) {
  World world;
  SelfStopper& s = world.CreateObject("s").AddComponent<SelfStopper>();
  s.StartSequence(s.Run());
  for (int i = 0; i < 10; ++i) world.Frame(0.01f);
  EXPECT_EQ(s.steps, 3);
}

}  // namespace
}  // namespace roam::platform
