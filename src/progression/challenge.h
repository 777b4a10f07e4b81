#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/math/quat.h"
#include "platform/math/vec3.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam::platform {
class Text;
}  // namespace roam::platform

namespace roam {

class GameManager;
class MapIcon;
class Player;

// Puts a challenge's vehicle at a pose, at rest and free of the countdown's hold.
void ParkVehicle(platform::Object& vehicle, platform::Vec3 position, platform::Quat rotation);

// A timed checkpoint run for a vehicle. Driving up to its entry point offers the start
// prompt; once started the course shows, the vehicle goes to the start grid for the
// countdown, and the run is timed through the checkpoints in order. Three time limits,
// tightest first, give three reward tiers; each tier pays once in the game's lifetime
// (store keys N + "ChallengeDone" + k). The game manager runs the countdown, the clock and
// the result panel; this runs the entry, the stars, the checkpoints and the finish.
class Challenge : public platform::Component {
  ROAM_COMPONENT(Challenge)
 public:
  int WhichChallenge = 0;                                    // N, in the store keys and the label
  std::vector<platform::Ref<platform::Object>> CheckPoints;  // in the order they are passed
  int WhichPoint = 0;                                        // the next checkpoint
  platform::Ref<platform::Object> EnterChallengeObj;         // entry point; where a run puts back
  platform::Ref<platform::Object> EnterChallengeHolder;      // the visible entry marker
  float PlayerDist = 0;  // to the entry point while idle, to the next checkpoint while running
  platform::Ref<platform::Object> ChallengeHolder;  // the course, shown while it is run
  platform::Ref<platform::Object> StartPos;         // the start grid
  // Gate markers: on the next checkpoint, the one after it, and the final one.
  platform::Ref<platform::Object> FirstPos;
  platform::Ref<platform::Object> SecondPos;
  platform::Ref<platform::Object> LastPos;
  float CheckPointMinDist = 5;
  std::array<float, 3> ChallengeTime{};              // limits of tiers 0, 1, 2, ascending, s
  std::array<float, 3> Reward{};                     // money of tiers 0, 1, 2
  int WhichReward = 0;                               // the tier paid last
  float StartTime = 0;                               // game time the countdown ended
  float EndTime = 0;                                 // the last run's time
  platform::Ref<platform::Object> VehicleChallenge;  // the vehicle doing the run
  platform::Ref<platform::Object> Fireworks;         // after a finish inside limit 0
  bool IsOneStar = false;
  bool IsTwoStar = false;
  bool IsThreeStar = false;
  platform::Ref<platform::Text> ChallengeDetailsText;  // "Challenge N"
  float OptDist = 300;  // the entry marker shows within this distance
  platform::Ref<MapIcon> TheIcon;
  bool IsActiveChallenge = false;  // from the first running frame until the result closes

  // The store keys of this challenge: finished at least once, and tier k paid.
  std::string FinishedKey() const;
  std::string TierKey(int k) const;

  // Ends a run: an abandoned one puts the vehicle and the player back at the entry point
  // and hides the course.
  void ResetObjs();

  void OnStart() override;
  void OnFrame() override;
  void Reflect(platform::Reflector& reflector) override;

 private:
  void Idle();
  void Run();
  void Stars(float clock);
  void CheckPointStep();
  void GateMarkers();
  void Finish();
  platform::Object* PlayerVehicle() const;

  platform::Ref<Player> TheP;
  platform::Ref<GameManager> TheMan;
};

}  // namespace roam
