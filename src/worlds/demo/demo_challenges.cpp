/*
 * Describes two courses as plain data and hands each to BuildChallenge; positions derive from the
 * layout constants, so moving a road moves its gates.
 */
#include "worlds/demo/demo_challenges.h"

#include "platform/scene/world.h"
#include "progression/challenge_prefabs.h"
#include "worlds/demo/demo_layout.h"

namespace roam::demo {

using namespace roam::platform;

namespace {

// Degrees of turn from north (+z); -90 faces west (-x).
constexpr float kWest = -90, kNorth = 0;

// A point on a road's surface.
Vec3 Road(float x, float z) {
  return {x, kRoadHeight, z};
}

}  // namespace

void BuildChallenges(World& world) {
  ChallengeCourse first;
  first.name = "Challenge1";
  first.number = 1;
  first.entry = kChallenge1;
  first.entryHeading = kWest;
  // 20 m past the entry in the direction of travel: x = -60 - 20 = -80.
  first.start = Road(kChallenge1.x - 20, kRingSouth);
  first.startHeading = kWest;
  // Listed in driving order: west, north up to z = 25, then east along the town street at z = 40.
  first.checkPoints = {Road(-120, kRingSouth), Road(kRingWest, -205), Road(kRingWest, -130),
                       Road(kRingWest, -50),   Road(kRingWest, 25),   Road(-110, kTownStreet),
                       Road(-40, kTownStreet)};
  // Limits rise while rewards fall, so the two lists must keep matching order.
  first.limits = {30, 45, 60};
  first.rewards = {5000, 3000, 1000};
  BuildChallenge(world, first);

  ChallengeCourse second;
  second.name = "Challenge2";
  second.number = 2;
  second.entry = kChallenge2;
  second.entryHeading = kNorth;
  // North is +z, so the start lies at z = -215 + 20 = -195.
  second.start = Road(kRingEast, kChallenge2.z + 20);
  second.startHeading = kNorth;
  second.checkPoints = {Road(kRingEast, -130), Road(kRingEast, -50), Road(kRingEast, 30),
                        Road(kRingEast, 110),  Road(30, kRingNorth), Road(-50, kRingNorth),
                        Road(-130, kRingNorth)};
  second.limits = {40, 55, 75};
  second.rewards = {6000, 3500, 1500};
  BuildChallenge(world, second);
}

}  // namespace roam::demo
