#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/math/vec3.h"

namespace roam::platform {
class Object;
class World;
}  // namespace roam::platform

namespace roam {

// Where a challenge lies: points are on the ground, headings are yaw degrees (0 north).
struct ChallengeCourse {
  std::string name;
  int number = 0;
  platform::Vec3 entry;  // the entry point
  float entryHeading = 0;
  platform::Vec3 start;  // the start grid
  float startHeading = 0;
  std::vector<platform::Vec3> checkPoints;
  std::array<float, 3> limits{};  // tiers 0, 1, 2, ascending, s
  std::array<float, 3> rewards{};
};

// A challenge named `course.name` with its Challenge at the entry point. Children:
// "EnterChallengeObj" (where a vehicle is put back, 1 m up), the entry marker
// "EnterChallengeHolder" with its "Challenge N" label, "ChallengeDetails" holding the
// board "Details" (limits, rewards and tier marks, a world-space canvas 4 m up), the
// course "ChallengeHolder" (gates "CheckPoint0".., each facing the next, the gate markers
// "FirstPos", "SecondPos", "LastPos" and "Fireworks" over the last gate) and the start
// grid "StartPos". Nothing in it is solid: a course never stands in anybody's way.
platform::Object& BuildChallenge(platform::World& world, const ChallengeCourse& course);

}  // namespace roam
