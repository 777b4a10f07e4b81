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
  b.StartSequence([&b] { return b.Blink(0.5f); });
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
  b.StartSequence([&b] { return b.Blink(0.1f); });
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
  b.StartSequence([&b] { return b.Blink(1.0f); });
  world.Remove(o);
  world.Frame(0.1f);
  for (int i = 0; i < 20; ++i) world.Frame(0.1f);  // nothing left to resume, nothing dangles
  SUCCEED();
}

TEST(SequenceTest, StopAllFromInsideTheSequenceIsSafe) {
  World world;
  SelfStopper& s = world.CreateObject("s").AddComponent<SelfStopper>();
  s.StartSequence([&s] { return s.Run(); });
  for (int i = 0; i < 10; ++i) world.Frame(0.01f);
  EXPECT_EQ(s.steps, 3);
}

// A sequence goes on only while its object is on: switching the object (or a parent) off
// ends it, switching the component off alone does not.
TEST(SequenceTest, EndsWhenItsObjectIsSwitchedOff) {
  World world;
  Object& parent = world.CreateObject("parent");
  Object& o = world.CreateObject("o", &parent);
  Blinker& b = o.AddComponent<Blinker>();

  b.StartSequence([&b] { return b.Blink(0.05f); });
  b.SetEnabled(false);
  world.Frame(0.1f);
  EXPECT_THAT(b.log, ElementsAre("begin", "after wait"));
  b.SetEnabled(true);

  b.log.clear();
  b.StartSequence([&b] { return b.Blink(0.05f); });
  o.SetActive(false);
  o.SetActive(true);
  for (int i = 0; i < 5; ++i) world.Frame(0.1f);
  EXPECT_THAT(b.log, ElementsAre("begin"));

  b.log.clear();
  b.StartSequence([&b] { return b.Blink(0.05f); });
  parent.SetActive(false);
  for (int i = 0; i < 5; ++i) world.Frame(0.1f);
  EXPECT_THAT(b.log, ElementsAre("begin"));

  // Nor does one start on an object that is off.
  b.log.clear();
  b.StartSequence([&b] { return b.Blink(0.05f); });
  EXPECT_TRUE(b.log.empty());
  EXPECT_TRUE(world.log().Contains("sequence not started: o is inactive"));
}

// A component that switches its own object off from inside its sequence.
class SwitchesItselfOff : public Component {
  ROAM_COMPONENT(SwitchesItselfOff)
 public:
  int steps = 0;
  Sequence Run() {
    for (;;) {
      ++steps;
      if (steps == 2) object().SetActive(false);
      co_await NextFrame();
    }
  }
};

TEST(SequenceTest, SwitchingItsOwnObjectOffFromInsideIsSafe) {
  World world;
  auto& s = world.CreateObject("s").AddComponent<SwitchesItselfOff>();
  s.StartSequence([&s] { return s.Run(); });
  for (int i = 0; i < 5; ++i) world.Frame(0.01f);
  EXPECT_EQ(s.steps, 2);
}

// A component whose sequence is a lambda capturing the component and a local value.
class LambdaBlinker : public Component {
  ROAM_COMPONENT(LambdaBlinker)
 public:
  std::vector<std::string> log;
  void Begin(std::string label) {
    StartSequence([this, label]() -> Sequence {
      co_await Wait(0.05f);
      log.push_back(label + " after wait");
      co_await NextFrame();
      log.push_back(label + " next frame");
    });
  }
};

// The lambda is kept with its sequence: its captures are still there at every resume,
// and it goes when the sequence ends early (the address sanitizer checks both).
TEST(SequenceTest, ALambdaSequenceKeepsItsCapturesAlive) {
  World world;
  Object& o = world.CreateObject("o");
  auto& b = o.AddComponent<LambdaBlinker>();
  b.Begin(std::string(40, 'x'));  // too long to sit inside the string object
  for (int i = 0; i < 4; ++i) world.Frame(0.1f);
  EXPECT_THAT(b.log, ElementsAre(std::string(40, 'x') + " after wait",
                                 std::string(40, 'x') + " next frame"));

  b.Begin("second");
  Ref<LambdaBlinker> gone = &b;
  world.Remove(o);
  for (int i = 0; i < 4; ++i) world.Frame(0.1f);
  EXPECT_FALSE(gone);
}

// Whether `component.StartSequence(start)` compiles.
template <class Start>
concept Startable = requires(Component& component, Start start) {
  component.StartSequence(std::move(start));
};

// A lambda called in place leaves its sequence pointing at a lambda that is gone by the
// first resume, so a sequence already made is refused; the callables that make one are not.
TEST(SequenceTest, OnlyTheCallableThatMakesASequenceCanStartIt) {
  static_assert(!Startable<Sequence>);
  static_assert(Startable<Sequence (*)()>);
  auto lambda = [label = std::string("x")]() -> Sequence { co_await NextFrame(); };
  static_assert(Startable<decltype(lambda)>);
  static_assert(!Startable<decltype(lambda())>);
  static_assert(!Startable<int (*)()>);
}

}  // namespace
}  // namespace roam::platform
