#include "worlds/demo/demo_roads.h"

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/math/mathf.h"
#include "platform/scene/world.h"
#include "worlds/demo/demo_blocks.h"
#include "worlds/demo/demo_layout.h"

namespace roam::demo {

using namespace roam::platform;

namespace {

// Slabs reach this far down, into the ground, so no gap shows at their edges.
constexpr float kSlabThickness = 0.3f;
constexpr BlockLook kAsphalt{Color(0.22f, 0.22f, 0.24f), "Asphalt"};
constexpr BlockLook kConcrete{Color(0.62f, 0.62f, 0.60f), "Concrete"};
// Traffic keeps to the right, 3 m from the middle of the road.
constexpr float kLaneOffset = 3;
// Waypoints at most this far apart along a route.
constexpr float kWaypointSpacing = 40;

// A flat slab whose top is at road height, from `from` to `to` (x and z) and `width` wide.
Object& PlaceSlab(World& world, Object& parent, std::string name, Vec3 from, Vec3 to, float width,
                  const BlockLook& look) {
  const Vec3 along = Vec3(to.x - from.x, 0, to.z - from.z);
  const float yaw = std::atan2(along.x, along.z) * kRad2Deg;
  const Vec3 middle((from.x + to.x) / 2, kRoadHeight - kSlabThickness / 2, (from.z + to.z) / 2);
  return PlaceBlock(world, &parent, std::move(name), {middle, Quat::Euler(0, yaw, 0), Vec3()},
                    Vec3(width, kSlabThickness, along.Magnitude()), look);
}

Vec3 At(float x, float z) {
  return Vec3(x, kRoadHeight, z);
}

// A closed route through `corners`, with waypoints added along each side so none is more
// than kWaypointSpacing from the next. The waypoints are children "Waypoint0", ....
void BuildRoute(World& world, const char* name, std::initializer_list<Vec3> corners) {
  Object& route = world.CreateObject(name);
  const std::vector<Vec3> points(corners);
  int index = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Vec3 from = points[i];
    const Vec3 to = points[(i + 1) % points.size()];
    const int steps = static_cast<int>(std::ceil((to - from).Magnitude() / kWaypointSpacing));
    for (int s = 0; s < steps; ++s) {
      Object& waypoint = world.CreateObject("Waypoint" + std::to_string(index++), &route);
      waypoint.transform.SetPosition(from + (to - from) * (static_cast<float>(s) / steps));
    }
  }
}

void BuildRingRoad(World& world, Object& roads) {
  const float half = kRoadWidth / 2;
  PlaceSlab(world, roads, "SouthRoad", At(kRingWest - half, kRingSouth),
            At(kRingEast + half, kRingSouth), kRoadWidth, kAsphalt);
  PlaceSlab(world, roads, "NorthRoad", At(kRingWest - half, kRingNorth),
            At(kRingEast + half, kRingNorth), kRoadWidth, kAsphalt);
  PlaceSlab(world, roads, "WestRoad", At(kRingWest, kRingSouth + half),
            At(kRingWest, kRingNorth - half), kRoadWidth, kAsphalt);
  PlaceSlab(world, roads, "EastRoad", At(kRingEast, kRingSouth + half),
            At(kRingEast, kRingNorth - half), kRoadWidth, kAsphalt);
}

}  // namespace

void BuildRoads(World& world) {
  Object& roads = world.CreateObject("Roads");
  BuildRingRoad(world, roads);
  PlaceSlab(world, roads, "MainRoad", At(0, kMainRoadSouth), At(0, kMainRoadNorth), kRoadWidth,
            kAsphalt);
  PlaceSlab(world, roads, "TownStreet", At(kRingWest + kRoadWidth / 2, kTownStreet),
            At(kRingEast - kRoadWidth / 2, kTownStreet), kRoadWidth, kAsphalt);
  const Vec3 runwayHalf(0, 0, kRunwayLength / 2);
  PlaceSlab(world, roads, "Runway", kRunwayCentre - runwayHalf, kRunwayCentre + runwayHalf,
            kRunwayWidth, kAsphalt);
  PlaceSlab(world, roads, "Helipad", kHelipad - Vec3(0, 0, 10), kHelipad + Vec3(0, 0, 10), 20,
            kConcrete);
  PlaceSlab(world, roads, "CarPark", kCarPark - Vec3(18, 0, 0), kCarPark + Vec3(18, 0, 0), 20,
            kConcrete);

  // Clockwise round the ring on the inner lane; the outer lane listed the same way round
  // and driven from the end (the reverse direction), so the two streams pass on the right.
  const float in = kLaneOffset, out = -kLaneOffset;
  BuildRoute(world, "RingRoadInnerLane",
             {At(kRingWest + in, kRingSouth + in), At(kRingWest + in, kRingNorth - in),
              At(kRingEast - in, kRingNorth - in), At(kRingEast - in, kRingSouth + in)});
  BuildRoute(world, "RingRoadOuterLane",
             {At(kRingWest + out, kRingSouth + out), At(kRingWest + out, kRingNorth - out),
              At(kRingEast - out, kRingNorth - out), At(kRingEast - out, kRingSouth + out)});
  // A walk round the town's middle blocks, on the pavement beside the town street.
  BuildRoute(world, "TownWalk",
             {At(-150, kTownStreet - 8), At(50, kTownStreet - 8), At(50, kTownStreet + 8),
              At(-150, kTownStreet + 8)});
  // Walks near the player's start, on the grass east of the main road: the inner loop
  // walked upward, the outer one downward. And an officer's beat south of the car park.
  const float lanes = kWalkLanes;
  BuildRoute(world, "MainRoadWalk",
             {At(kWalkWest, kWalkSouth), At(kWalkWest, kWalkNorth), At(kWalkEast, kWalkNorth),
              At(kWalkEast, kWalkSouth)});
  BuildRoute(
      world, "MainRoadWalkOuter",
      {At(kWalkWest - lanes, kWalkSouth - lanes), At(kWalkWest - lanes, kWalkNorth + lanes),
       At(kWalkEast + lanes, kWalkNorth + lanes), At(kWalkEast + lanes, kWalkSouth - lanes)});
  BuildRoute(world, "CopBeat",
             {At(kBeatWest, kBeatSouth), At(kBeatEast, kBeatSouth), At(kBeatEast, kBeatNorth),
              At(kBeatWest, kBeatNorth)});
}

}  // namespace roam::demo
