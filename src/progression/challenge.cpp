/*
 * Runs one timed checkpoint course, from the offer at its entry point to the payout. While no
 * challenge is on, Idle measures the player's distance and offers this one through the game
 * manager's TempChallenge. Once InChallenge is set and TheChallenge points here, Run sets up the
 * course on its first frame and steps through the checkpoints on every frame. Finish compares the
 * time with the limits, pays the tiers and calls ResetObjs, which hands the game manager back to
 * the idle state.
 */
#include "progression/challenge.h"

#include "characters/player.h"
#include "core/game_manager.h"
#include "core/shown.h"
#include "platform/math/mathf.h"
#include "platform/math/number_format.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "platform/store/store.h"
#include "platform/ui/text.h"
#include "progression/g_ads.h"
#include "progression/money.h"
#include "world/map_icon.h"

namespace roam {

using namespace roam::platform;

namespace {

// The prompt is offered within this distance of the entry point.
constexpr float kEntryRange = 10;
// Where an abandoned run leaves the player, from the entry point.
const Vec3 kPlayerBack(0, 0, 5);

}  // namespace

// Both velocities are zeroed because a moved body would otherwise carry its old motion into the
// new pose. A vehicle without a RigidBody is just moved.
void ParkVehicle(Object& vehicle, Vec3 position, Quat rotation) {
  vehicle.transform.SetPositionAndRotation(position, rotation);
  if (auto* body = vehicle.GetComponent<RigidBody>()) {
    body->isKinematic = false;
    body->SetVelocity(Vec3::Zero());
    body->SetAngularVelocity(Vec3::Zero());
  }
}

std::string Challenge::FinishedKey() const {
  return std::to_string(WhichChallenge) + "Challenge";
}

std::string Challenge::TierKey(int k) const {
  return std::to_string(WhichChallenge) + "ChallengeDone" + std::to_string(k);
}

void Challenge::OnStart() {
  if (Object* player = world().FindWithTag("Player")) TheP = player->GetComponent<Player>();
  if (Object* controller = world().FindWithTag("GameController"))
    TheMan = controller->GetComponent<GameManager>();
  SetShown(ChallengeHolder, false);
  SetShown(StartPos, false);
}

// Null while the player is on foot, which CheckPointStep takes as the end of the run.
Object* Challenge::PlayerVehicle() const {
  return TheP && TheP->InVehicle ? TheP->TheVehicle.Get() : nullptr;
}

void Challenge::OnFrame() {
  GameManager* man = TheMan.Get();
  if (!man) return;
  if (!man->InChallenge) {
    Idle();
    return;
  }
  SetShown(EnterChallengeHolder, false);
  // InChallenge is shared by the challenges, so the ones not chosen hide their entry marker and do
  // nothing more.
  if (man->TheChallenge.Get() == &object()) Run();
}

void Challenge::Idle() {
  GameManager& man = *TheMan;
  if (ChallengeDetailsText)
    ChallengeDetailsText->text =
        "Challenge " + FormatGrouped(WhichChallenge, world().device().digitGrouping);
  // The marker follows the distance of the frame before; a result still open hides it.
  SetShown(EnterChallengeHolder, !man.PrevChallenge && PlayerDist < OptDist);
  if (!TheP || !EnterChallengeObj) return;
  PlayerDist = Distance(EnterChallengeObj->transform.Position(), TheP->transform().Position());
  if (PlayerDist < kEntryRange) {
    man.TempChallenge = &object();
  } else if (man.TempChallenge.Get() == &object()) {
    // Withdrawn just when the offer is this challenge's own; otherwise a distant challenge would
    // wipe the offer of the one the player stands at.
    man.TempChallenge = nullptr;
  }
}

void Challenge::Run() {
  GameManager& man = *TheMan;
  IsActiveChallenge = true;
  Stars(man.ChallengeTime);
  man.PrevChallenge = &object();
  // The first running frame: the course is still hidden.
  if (ChallengeHolder && !ChallengeHolder->ActiveSelf()) {
    // Switching the course on below also keeps this block from running again on the next frame,
    // which would send the vehicle back to the grid.
    WhichPoint = 0;
    ChallengeHolder->SetActive(true);
    if (Object* vehicle = PlayerVehicle(); vehicle && StartPos) {
      ParkVehicle(*vehicle, StartPos->transform.Position(), StartPos->transform.Rotation());
    }
    man.AddChallengeTime();
  }
  CheckPointStep();
}

// One star stands for the tightest limit. With limits 60, 90 and 120 a clock of 80 gives false,
// true, true, and the flags drop out one by one as the clock runs on.
void Challenge::Stars(float clock) {
  IsOneStar = clock <= ChallengeTime[0];
  IsTwoStar = clock <= ChallengeTime[1];
  IsThreeStar = clock <= ChallengeTime[2];
}

// Passing a checkpoint and finishing fall in different frames: with 5 checkpoints, reaching index
// 4 raises WhichPoint to 5, and the next frame goes to Finish. Leaving the vehicle leads there
// too, with WhichPoint still below the count.
void Challenge::CheckPointStep() {
  const int count = static_cast<int>(CheckPoints.size());
  Object* vehicle = PlayerVehicle();
  if (WhichPoint < count && vehicle) {
    if (const Object* next = CheckPoints[static_cast<std::size_t>(WhichPoint)].Get())
      PlayerDist = Distance(TheP->transform().Position(), next->transform.Position());
    VehicleChallenge = vehicle;
  } else {
    Finish();
  }
  if (PlayerDist < CheckPointMinDist) ++WhichPoint;
  GateMarkers();
}

// With 5 checkpoints and WhichPoint 3, FirstPos stands on 3 and SecondPos on 4; at 4 LastPos takes
// that place and the other two are hidden. An index is read just for a marker that is shown, so p
// + 1 may lie past the end.
void Challenge::GateMarkers() {
  const int count = static_cast<int>(CheckPoints.size());
  const auto place = [&](const Ref<Object>& marker, int index, bool shown) {
    if (!marker) return;
    if (shown) {
      if (const Object* point = CheckPoints[static_cast<std::size_t>(index)].Get())
        marker->transform.SetPositionAndRotation(point->transform.Position(),
                                                 point->transform.Rotation());
    }
    marker->SetActive(shown);
  };
  const int p = WhichPoint;
  place(LastPos, p, p == count - 1);
  place(FirstPos, p, p < count - 1);
  place(SecondPos, p + 1, p + 1 < count);
}

// A first run can pay several tiers. With limits 60, 90 and 120 and a time of 80, tiers 2 and 1
// are each paid if their key is still 0, and tier 0 is skipped. A run over the slowest limit, or
// ended on foot, reports a reward of 0.
void Challenge::Finish() {
  GameManager& man = *TheMan;
  Store& store = world().store();
  EndTime = static_cast<float>(world().Time()) - StartTime;
  if (EndTime <= ChallengeTime[2] && PlayerVehicle()) {
    world().log().Info("Done");
    store.SetInt(FinishedKey(), 1);
    // Slowest tier first: the result panel ends on the tightest tier this run made.
    for (int k = 2; k >= 0; --k) {
      const auto tier = static_cast<std::size_t>(k);
      if (EndTime > ChallengeTime[tier]) continue;
      world().log().Info("Done" + std::to_string(k));
      if (store.GetInt(TierKey(k)) == 0) {
        store.SetInt(TierKey(k), 1);
        WhichReward = k;
        EarnMoney(store, RoundToInt(Reward[tier]));
        man.ChallengeComplete(Reward[tier], EndTime);
      } else {
        // A tier paid in an earlier run still reports the time, with nothing earned.
        man.ChallengeComplete(0, EndTime);
      }
    }
    if (EndTime <= ChallengeTime[0]) SetShown(Fireworks, true);
  } else {
    man.ChallengeComplete(0, EndTime);
  }
  ResetObjs();
  ShowInterstitialAd(*this);
}

// WhichPoint tells the two endings apart. After a full run it has reached the count, so the course
// stays shown, and with it the fireworks that BuildChallenge puts under it. Below the count the
// run is treated as abandoned.
void Challenge::ResetObjs() {
  GameManager* man = TheMan.Get();
  if (!man) return;
  if (WhichPoint < static_cast<int>(CheckPoints.size())) {
    // Abandoned: everything back at the entry point, the vehicle free of the countdown's
    // hold.
    if (EnterChallengeObj) {
      const Transform& entry = EnterChallengeObj->transform;
      // Uses the vehicle remembered by CheckPointStep, since the player may have left it by now.
      if (VehicleChallenge) ParkVehicle(*VehicleChallenge, entry.Position(), entry.Rotation());
      if (TheP) TheP->transform().SetPosition(entry.Position() + kPlayerBack);
    }
    SetShown(ChallengeHolder, false);
    man->TempChallenge = nullptr;
  }
  man->TheChallenge = nullptr;
  man->InChallenge = false;
}

void Challenge::Reflect(Reflector& r) {
  r.Field("WhichChallenge", WhichChallenge);
  r.Field("WhichPoint", WhichPoint);
  r.Field("EnterChallengeObj", EnterChallengeObj);
  r.Field("EnterChallengeHolder", EnterChallengeHolder);
  r.Field("PlayerDist", PlayerDist);
  r.Field("ChallengeHolder", ChallengeHolder);
  r.Field("StartPos", StartPos);
  r.Field("FirstPos", FirstPos);
  r.Field("SecondPos", SecondPos);
  r.Field("LastPos", LastPos);
  r.Field("CheckPointMinDist", CheckPointMinDist);
  for (std::size_t k = 0; k < 3; ++k) {
    r.Field("ChallengeTime" + std::to_string(k), ChallengeTime[k]);
    r.Field("Reward" + std::to_string(k), Reward[k]);
  }
  r.Field("WhichReward", WhichReward);
  r.Field("StartTime", StartTime);
  r.Field("EndTime", EndTime);
  r.Field("VehicleChallenge", VehicleChallenge);
  r.Field("Fireworks", Fireworks);
  r.Field("IsOneStar", IsOneStar);
  r.Field("IsTwoStar", IsTwoStar);
  r.Field("IsThreeStar", IsThreeStar);
  r.Field("ChallengeDetailsText", ChallengeDetailsText);
  r.Field("OptDist", OptDist);
  r.Field("TheIcon", TheIcon);
  r.Field("IsActiveChallenge", IsActiveChallenge);
  r.Call("ResetObjs", [this] { ResetObjs(); });
}

}  // namespace roam
