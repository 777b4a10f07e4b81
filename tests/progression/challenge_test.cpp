/*
 * These tests drive a timed challenge from its entry through the countdown and gates to the
 * result, with a real car in a simulated world. `EnterChallenge` puts the car on the grid and
 * holds it; when the countdown ends the clock runs, and the gates must be passed in order.
 * Finishing pays each tier whose limit was met and that the store doesn't yet mark as paid, while
 * leaving the vehicle abandons the run. The fixture's helpers build on each other: `BoardCar` must
 * come before `StartRun` or `FinishIn`, and `Close` before the next run.
 */
#include "progression/challenge.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../vehicles/vehicle_fixture.h"
#include "core/transition.h"
#include "platform/physics/rigid_body.h"
#include "platform/store/store.h"
#include "platform/ui/text.h"
#include "progression/challenge_details.h"
#include "progression/challenge_prefabs.h"
#include "vehicles/trailer.h"
#include "vehicles/trailer_prefabs.h"
#include "vehicles/vehicle_prefabs.h"

namespace roam {
namespace {

using namespace roam::platform;

// A straight course north on flat ground: the entry, the start grid 10 m past it and three
// gates 40 m apart; limits (30, 45, 60) s paying (5000, 3000, 1000).
const Vec3 kEntry{0, 0, 30};
const std::vector<Vec3> kGates{{0, 0, 80}, {0, 0, 120}, {0, 0, 160}};

ChallengeCourse Course() {
  ChallengeCourse course;
  course.name = "Challenge1";
  course.number = 1;
  course.entry = kEntry;
  course.start = {0, 0, 40};
  course.checkPoints = kGates;
  // Limits and rewards are matched by index, with tier 0 the fastest and best paid. A run earns
  // every tier whose limit it meets: 40 s misses 30 but meets 45 and 60, so it is worth 3000 +
  // 1000.
  course.limits = {30, 45, 60};
  course.rewards = {5000, 3000, 1000};
  return course;
}

class ChallengeRun : public testing::VehicleWorld {
 protected:
  void SetUp() override {
    Build([](World& w) {
      BuildControllerCar(w, "Car", Vec3(0, 0.5f, 10));
      BuildChallenge(w, Course());
    });
    Run(0.5f);
  }

  // Gives the challenge component; the inherited `Run(seconds)` is the one that steps time.
  Challenge& Run1() { return *Find("Challenge1").GetComponent<Challenge>(); }
  Object& Car() { return Find("Car"); }
  RigidBody& CarBody() { return *Car().GetComponent<RigidBody>(); }
  int Key(const std::string& key) { return world().store().GetInt(key); }
  int Money() { return Key("TotalMoney"); }
  static bool Shown(const Ref<Text>& label) { return label->object().ActiveSelf(); }

  void BoardCar() {
    StandBeside("Car");
    Frames(2);
    Tap("Y");
    // A failed ASSERT in a helper returns from that helper only, and the test body goes on after
    // it.
    ASSERT_TRUE(player->InVehicle);
  }
  void PlaceCar(Vec3 ground) {
    // Moves the car in one jump, so gates in between are not touched. The two frames let the
    // challenge see it at the new place before the caller looks.
    Car().transform.SetPosition(ground + Vec3(0, 0.5f, 0));
    Frames(2);
  }
  // At the entry with the prompt up, then through the countdown: the clock starts at 0.
  void StartRun() {
    PlaceCar(kEntry);
    // Needs the player in the car already, since the prompt stays hidden on foot. Both checks
    // confirm that the entry has taken hold before its handler is called.
    ASSERT_EQ(Manager().TempChallenge.Get(), &Find("Challenge1"));
    ASSERT_TRUE(Manager().ChallengePrompt->ActiveSelf());
    Manager().EnterChallenge();
    Run(3.1f);
    ASSERT_EQ(Manager().TheChallenge.Get(), &Find("Challenge1"));
  }
  // Through every gate, the last one when the clock reads `seconds`.
  void FinishIn(float seconds) {
    StartRun();
    // Stops short of the last gate, which would end the run. Writing the test as `i + 1 < size`
    // avoids subtracting from an unsigned size.
    for (std::size_t i = 0; i + 1 < kGates.size(); ++i) PlaceCar(kGates[i]);
    // The countdown's remainder and the gate jumps have already used some of the time, so only the
    // difference to the game's own clock is waited out. The last jump adds its frames too, hence
    // the 0.1 s tolerance below.
    Run(seconds - Manager().ChallengeTime);
    PlaceCar(kGates.back());
    ASSERT_FALSE(Manager().InChallenge);
    ASSERT_NEAR(Run1().EndTime, seconds, 0.1f);
  }
  void Close() {
    Manager().CloseChallengeFinished();
    Frames(2);
  }
};

TEST_F(ChallengeRun, TheEntryTakesThePlayerWithinTenMetresAndPromptsOnlyInAVehicle) {
  // The order matters: the loop ends with the player at 10.1 m, out of reach, and the
  // `EnterChallenge` call after it relies on that.
  for (const auto& [distance, within] : {std::pair{9.9f, true}, std::pair{10.1f, false}}) {
    player->transform().SetPosition(Run1().EnterChallengeObj->transform.Position() +
                                    Vec3(distance, 0, 0));
    Frames(2);
    EXPECT_EQ(Manager().TempChallenge.Get() == &Find("Challenge1"), within) << distance;
    EXPECT_FALSE(Manager().ChallengePrompt->ActiveSelf()) << "on foot, " << distance;
  }
  EXPECT_TRUE(Run1().EnterChallengeHolder->ActiveSelf()) << "the marker shows within 300 m";
  Manager().EnterChallenge();
  EXPECT_FALSE(Manager().InChallenge) << "away from every entry the prompt's handler does nothing";

  BoardCar();
  PlaceCar(kEntry);
  EXPECT_TRUE(Manager().ChallengePrompt->ActiveSelf());
  Manager().EnterChallenge();
  const Transition& transition = *Manager().object().GetComponent<Transition>();
  EXPECT_EQ(transition.TransitionTime, 1);
  EXPECT_GT(transition.ShowTime, 0.9f);
  // The prompt, the marker and the course are checked a frame after the call, once the challenge
  // has had its update.
  Frames(1);
  EXPECT_FALSE(Manager().ChallengePrompt->ActiveSelf()) << "not while running";
  EXPECT_FALSE(Run1().EnterChallengeHolder->ActiveSelf());
  EXPECT_TRUE(Run1().IsActiveChallenge);
  EXPECT_TRUE(Run1().ChallengeHolder->ActiveSelf()) << "the course shows";
}

TEST_F(ChallengeRun,
       TheCountdownHoldsTheCarOnTheGridUnhitchesItsTrailerAndCountsThreeTwoOneZeroGo) {
  BoardCar();
  PlaceCar(kEntry);
  Object& trailer = BuildTrailer(
      world(), "Trailer", ManagerOf("Car").GrapplePullPoint->transform.Position() + Vec3(0, 0, -2));
  Frames(2);
  // Hitches the trailer placed 2 m behind the pull point, so that the countdown has something to
  // release.
  Tap("K");
  ASSERT_EQ(ManagerOf("Car").TheTrailer.Get(), &trailer);
  Challenge& run = Run1();

  Manager().EnterChallenge();
  Frames(1);
  EXPECT_LT(Distance(Car().transform.Position(), run.StartPos->transform.Position()), 0.1f)
      << "on the start grid";
  Frames(1);  // the countdown set on the grid begins
  std::vector<std::string> shown;
  // `held` can only fall to false and `hitched` can only rise to true, so a single bad frame
  // anywhere in the countdown is remembered until the checks after the loop.
  bool held = true;
  bool hitched = false;
  // `CounterTime` is the world time at which the countdown ends. The loop samples the labels once
  // per frame until then.
  while (Manager().CounterTime > world().Time()) {
    const std::string now =
        Shown(Manager().CounterStartGoText)
            ? "go"
            : (Shown(Manager().CounterStartText) ? Manager().CounterStartText->text
                                                 : std::string("none"));
    // Only changes are recorded, so many frames of "3" leave one entry. A frame with neither label
    // up would add "none" and break the expected sequence.
    if (shown.empty() || shown.back() != now) shown.push_back(now);
    if (now == "0") {
      // "0" may show only while between 0.5 s and 0.2 s remain, which leaves at least the last 0.2
      // s to the go label. The small addition absorbs float rounding.
      EXPECT_LE(Manager().DisplayCounterTime, 0.5f + 1e-4f);
      EXPECT_GT(Manager().DisplayCounterTime, 0.2f);
    }
    held = held && CarBody().isKinematic;
    hitched = hitched || ManagerOf("Car").TheTrailer;
    EXPECT_FALSE(Shown(Manager().ChallengeTimeText));
    EXPECT_EQ(Manager().ChallengeTime, 0);
    Frames(1);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1", "0", "go"}));
  EXPECT_TRUE(held) << "kinematic through the countdown";
  EXPECT_FALSE(hitched) << "the trailer let go at once";
  EXPECT_FALSE(trailer.GetComponent<Trailer>()->TargetVehicle);
  EXPECT_NEAR(run.StartTime, world().Time(), 0.05f);

  Frames(1);
  EXPECT_FALSE(CarBody().isKinematic) << "free to go";
  EXPECT_FALSE(Shown(Manager().CounterStartText));
  EXPECT_FALSE(Shown(Manager().CounterStartGoText));
  Run(1.2f);
  EXPECT_TRUE(Shown(Manager().ChallengeTimeText));
  EXPECT_NEAR(Manager().ChallengeTime, 1.2f, 0.05f);
  char clock[16];
  // The expected text is made from the clock's present value, so the check covers the two-decimal
  // format and not a fixed time.
  std::snprintf(clock, sizeof clock, "%.2f S", Manager().ChallengeTime);
  EXPECT_EQ(Manager().ChallengeTimeText->text, clock);
}

// The stars and the target follow the clock; a run slower than the last limit pays
// nothing and writes no key.
TEST_F(ChallengeRun, StarsGoOutOneByOneAndATooSlowRunPaysNothing) {
  const GameManager& m = Manager();
  const auto lit = [&] {
    std::string stars;
    // One character per star in index order, so ".**" means that star 0, the one for the 30 s
    // limit, has gone out.
    for (const auto& star : m.RuntimeStars) stars += star->ActiveSelf() ? '*' : '.';
    return stars;
  };
  Frames(1);
  EXPECT_EQ(lit(), "...") << "no run, no stars on the screen";
  BoardCar();
  StartRun();
  struct Case {
    float clock;
    const char* stars;
    const char* target;
  };
  for (const Case& c : {Case{29, "***", "30 S"}, Case{31, ".**", "45 S"}, Case{46, "..*", "60 S"},
                        Case{61, "...", ""}}) {
    // The cases run on in a single attempt, each waiting only the time still missing: from 29 to
    // 31 is about 2 s. Their clocks must therefore rise. Each lies 1 s to one side of a limit, and
    // the target names the next limit still within reach.
    Run(c.clock - m.ChallengeTime);
    Frames(1);
    EXPECT_EQ(lit(), c.stars) << c.clock;
    EXPECT_EQ(m.ChallengeTimeTargetText->text, c.target) << c.clock;
  }
  for (const Vec3& gate : kGates) PlaceCar(gate);
  ASSERT_FALSE(m.InChallenge);
  Frames(1);
  EXPECT_TRUE(m.ChallengeCompleteHolder->ActiveSelf());
  EXPECT_EQ(m.RewardText->text, "+0");
  const std::string time = m.ChallengeFinishedTimeText->text;
  // Only the whole seconds are compared, because passing the three gates takes a few more frames
  // after the clock reached 61.
  EXPECT_EQ(time.substr(0, 3), "61.") << time;
  EXPECT_EQ(time.substr(time.size() - 2), " s") << time;
  EXPECT_EQ(Money(), 0);
  for (const char* key : {"1Challenge", "1ChallengeDone0", "1ChallengeDone1", "1ChallengeDone2"})
    EXPECT_EQ(Key(key), 0) << key;
  EXPECT_TRUE(Run1().ChallengeHolder->ActiveSelf()) << "a completed run keeps its course up";
  EXPECT_FALSE(Shown(m.ChallengeTimeText));
  // Asks about the hierarchy, so a star also counts as hidden when an object above it is switched
  // off.
  EXPECT_FALSE(m.RuntimeStars[2]->ActiveInHierarchy()) << "the run's stars go with its clock";
}

TEST_F(ChallengeRun, EachTierPaysOnceEverAndTheBoardMarksThePaidOnes) {
  BoardCar();
  const ChallengeDetails& board = *Find("Challenge1").GetComponentInChildren<ChallengeDetails>();
  EXPECT_FALSE(board.Details->ActiveSelf()) << "20 m away";
  PlaceCar(kEntry);
  EXPECT_TRUE(board.Details->ActiveSelf()) << "read from the entry";
  EXPECT_EQ(board.TimeDetails[0]->text, "30 S");
  EXPECT_EQ(board.PriceDetails[0]->text, "5,000");
  EXPECT_EQ(board.PriceDetails[2]->text, "1,000");
  const auto marks = [&] {
    std::string done;
    for (const auto& mark : board.ChallengeDone) done += mark->object().ActiveSelf() ? 'x' : '.';
    return done;
  };
  EXPECT_EQ(marks(), "...");

  FinishIn(40);
  EXPECT_EQ(Money(), 4000) << "tiers 2 and 1";
  // The reward text gives only the best tier newly paid, 3,000, although the run brought 4000 in
  // all.
  EXPECT_EQ(Manager().RewardText->text, "+3,000");
  // `WhichReward` is the index of the best tier the time reached.
  EXPECT_EQ(Run1().WhichReward, 1);
  EXPECT_EQ(Key("1Challenge"), 1);
  EXPECT_EQ(Key("1ChallengeDone2"), 1);
  EXPECT_EQ(Key("1ChallengeDone1"), 1);
  EXPECT_EQ(Key("1ChallengeDone0"), 0);
  EXPECT_FALSE(Run1().Fireworks->ActiveSelf());
  EXPECT_EQ(Manager().PrevChallenge.Get(), &Find("Challenge1"));
  Frames(1);
  EXPECT_FALSE(Run1().EnterChallengeHolder->ActiveSelf()) << "hidden while the result shows";
  Close();
  EXPECT_FALSE(Manager().ChallengeCompleteHolder->ActiveSelf());
  EXPECT_FALSE(Run1().ChallengeHolder->ActiveSelf());
  EXPECT_FALSE(Run1().IsActiveChallenge);
  EXPECT_FALSE(Manager().PrevChallenge);
  EXPECT_LT(Distance(Car().transform.Position(), Run1().EnterChallengeObj->transform.Position()), 1)
      << "back at the entry";
  EXPECT_EQ(marks(), ".xx");

  FinishIn(25);
  // 25 s meets all three limits, but tiers 1 and 2 were paid by the first run, so only 5000 is
  // added to the 4000.
  EXPECT_EQ(Money(), 9000) << "tier 0 only";
  EXPECT_EQ(Manager().RewardText->text, "+5,000");
  EXPECT_EQ(Run1().WhichReward, 0);
  EXPECT_TRUE(Run1().Fireworks->ActiveSelf());
  Close();
  EXPECT_FALSE(Run1().Fireworks->ActiveSelf());
  EXPECT_EQ(marks(), "xxx");

  FinishIn(25);
  EXPECT_EQ(Money(), 9000) << "nothing left to earn";
  EXPECT_EQ(Manager().RewardText->text, "+0");
  // The fireworks follow the time and not the payment: this run reaches tier 0 again and earns
  // nothing.
  EXPECT_TRUE(Run1().Fireworks->ActiveSelf());
}

TEST_F(ChallengeRun, ABetterTimeLaterPaysOnlyTheTiersNotYetPaid) {
  world().store().SetInt("1ChallengeDone2", 1);  // paid before; "1Challenge" is not set
  const ChallengeDetails& board = *Find("Challenge1").GetComponentInChildren<ChallengeDetails>();
  Frames(1);
  EXPECT_FALSE(board.ChallengeDone[2]->object().ActiveSelf())
      << "no marks without the challenge's finished key";
  BoardCar();
  // 40 s meets tiers 1 and 2, worth 4000 together. Tier 2 is already marked as paid, so 3000
  // remains. Payment goes by the key of each tier, even though "1Challenge" was never set.
  FinishIn(40);
  EXPECT_EQ(Money(), 3000);
  EXPECT_EQ(Manager().RewardText->text, "+3,000");
}

// Leaving the vehicle ends the run at once as a failure, whether the clock runs yet or not.
TEST_F(ChallengeRun, LeavingTheVehicleAbandonsTheRunAndPutsEverythingBack) {
  // Leaving after 1 s falls inside the countdown, with the car still held; after 5 s the clock has
  // run for about 2 s. Both passes share one world, so the first must leave car, player and
  // challenge fit for another start.
  for (const float leaveAfter : {1.0f, 5.0f}) {
    SCOPED_TRACE(leaveAfter);
    BoardCar();
    PlaceCar(kEntry);
    Manager().EnterChallenge();
    Run(leaveAfter);
    // Takes the second pass out onto the course, so the return to the entry is a real move from a
    // gate and not from the grid.
    if (leaveAfter > 3) PlaceCar(kGates[0]);
    Tap("Y");
    ASSERT_FALSE(player->InVehicle);
    Frames(1);
    const GameManager& m = Manager();
    EXPECT_FALSE(m.InChallenge);
    EXPECT_FALSE(m.TheChallenge);
    EXPECT_EQ(m.RewardText->text, "+0");
    EXPECT_EQ(Money(), 0);
    EXPECT_EQ(Key("1Challenge"), 0);
    EXPECT_FALSE(Run1().ChallengeHolder->ActiveSelf());
    const Vec3 entry = Run1().EnterChallengeObj->transform.Position();
    EXPECT_LT(Distance(Car().transform.Position(), entry), 0.5f);
    // While the result shows, the player stands 5 m north of the entry, apart from the car;
    // closing the result brings them to the car's door.
    EXPECT_LT(Distance(player->transform().Position(), entry + Vec3(0, 0, 5)), 0.5f);
    EXPECT_FALSE(CarBody().isKinematic) << "the countdown's hold is let go";
    Run(1);
    EXPECT_LT(CarBody().Velocity().Magnitude(), 1) << "settled at the entry";
    Close();
    EXPECT_FALSE(m.ChallengeCompleteHolder->ActiveSelf());
    EXPECT_LT(Distance(Car().transform.Position(), entry), 0.5f);
    EXPECT_LT(
        Distance(player->transform().Position(), ManagerOf("Car").LeftDoor->transform.Position()),
        0.5f)
        << "on foot beside the car, at its door, not inside it";
    Run(1);
    EXPECT_LT(CarBody().Velocity().Magnitude(), 0.1f) << "nothing shoved the car";
  }
}

TEST_F(ChallengeRun, GatesCountOnlyInOrderAndTheMarkersRunAhead) {
  BoardCar();
  StartRun();
  Challenge& run = Run1();
  // A marker counts as being at a gate only if it is switched on and within 1 cm of it, so a
  // hidden marker left at the right place doesn't pass.
  const auto at = [&](const Ref<Object>& marker, std::size_t gate) {
    return marker->ActiveSelf() && Distance(marker->transform.Position(),
                                            run.CheckPoints[gate]->transform.Position()) < 0.01f;
  };
  EXPECT_TRUE(at(run.FirstPos, 0));
  EXPECT_TRUE(at(run.SecondPos, 1));
  EXPECT_FALSE(run.LastPos->ActiveSelf());

  PlaceCar(kGates[1]);
  EXPECT_EQ(run.WhichPoint, 0) << "the second gate before the first counts for nothing";
  PlaceCar(kGates[0]);
  // `WhichPoint` is both the number of gates passed and the index of the next one. `FirstPos`
  // stands at that gate and `SecondPos` at the one after it.
  EXPECT_EQ(run.WhichPoint, 1);
  EXPECT_TRUE(at(run.FirstPos, 1));
  EXPECT_TRUE(at(run.SecondPos, 2));
  PlaceCar(kGates[2]);
  EXPECT_EQ(run.WhichPoint, 1) << "nor the last before the second";
  PlaceCar(kGates[1]);
  EXPECT_EQ(run.WhichPoint, 2);
  // With only the final gate left there is no gate after it to show, so `LastPos` takes over from
  // the other two markers.
  EXPECT_TRUE(at(run.LastPos, 2));
  EXPECT_FALSE(run.FirstPos->ActiveSelf());
  EXPECT_FALSE(run.SecondPos->ActiveSelf());
  EXPECT_TRUE(Manager().InChallenge);
  // The same gate that counted for nothing earlier now ends the run, since both gates before it
  // have been passed.
  PlaceCar(kGates[2]);
  EXPECT_FALSE(Manager().InChallenge) << "finished";
  EXPECT_FALSE(run.LastPos->ActiveSelf());
}

}  // namespace
}  // namespace roam
