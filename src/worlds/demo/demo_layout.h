#pragma once

#include "platform/math/vec3.h"

// Where things stand on the demo island. Every area of the world builds from these, and
// docs/world.md lists the landmarks among them; keep the two in step.
//
// The island is flat land at kGroundHeight (above sea level 0, so nothing on it counts as
// in the water), with hills to the west, a sandy beach to the east falling into open sea,
// and steeper grass banks on the other shores. North is +z, east +x.
namespace roam::demo {

using platform::Vec3;

inline constexpr float kGroundHeight = 2.0f;
// Roads, the runway and pads are slabs whose tops stand this high: just above the grass,
// so a wheel always finds the road and a walker steps on without noticing.
inline constexpr float kRoadHeight = 2.05f;
inline constexpr float kRoadWidth = 12.0f;
inline constexpr float kSeabedHeight = -10.0f;
// The sea and the seabed beyond the island live on their own layer, which the walkable
// mesh leaves out (the seabed would otherwise count as a floor under the island).
inline constexpr int kWaterLayer = 4;

// The flat land (x and z, before the shores fall away).
inline constexpr float kLandWest = -300, kLandEast = 180, kLandSouth = -270, kLandNorth = 270;

// The player's start: open grass west of the main road, facing north (+z) over 100 m and
// more of clear ground.
inline constexpr Vec3 kPlayerStart{-12, kGroundHeight, -195};

// The main road runs north along x = 0 from the south road to the crash wall. The
// typical ride goes up it: the car, then the coin, then the wall.
inline constexpr float kMainRoadSouth = -246, kMainRoadNorth = -40;
inline constexpr Vec3 kDemoCoin{0, kRoadHeight + 1.0f, -120};
// The wall's origin is the foot of its south face, in the middle of the road.
inline constexpr Vec3 kDemoWall{0, kRoadHeight, kMainRoadNorth};

// Ramps for jumps on the open grass west of the main road, facing north.
inline constexpr Vec3 kRampLow{-75, kGroundHeight, -170};
inline constexpr Vec3 kRampHigh{-115, kGroundHeight, -170};

// The ring road: four straight sides around the town.
inline constexpr float kRingWest = -160, kRingEast = 60, kRingSouth = -240, kRingNorth = 160;

// Traffic spawners stand in the middle of the ring road's sides, feeding both lanes there;
// "DemoSpawner" is the east side's, 40 m south of its coin.
inline constexpr Vec3 kDemoSpawner{kRingEast, kRoadHeight, -40};
inline constexpr Vec3 kWestRoadSpawner{kRingWest, kRoadHeight, -40};
inline constexpr Vec3 kNorthRoadSpawner{-50, kRoadHeight, kRingNorth};
inline constexpr Vec3 kSouthRoadSpawner{-50, kRoadHeight, kRingSouth};

// The town street crosses the ring from west to east; the town's blocks stand either side.
inline constexpr float kTownStreet = 40;

// The runway, east of the ring road, running north.
inline constexpr Vec3 kRunwayCentre{120, kRoadHeight, 0};
inline constexpr float kRunwayWidth = 30, kRunwayLength = 440;

// Pads: the helicopter's, between the ring road and the runway, and the car park beside
// the player's start (its centre, at road height).
inline constexpr Vec3 kHelipad{85, kRoadHeight, -130};
inline constexpr Vec3 kCarPark{-45, kRoadHeight, -205};

// Where the vehicles are parked (their bodies' origins; each rests there on its wheels,
// skids or hull): the player's car on the main road ahead of the start, the other cars
// in the car park, the aeroplane at the runway's south end, the helicopter on its pad,
// the boat and the seaplane on the water off the beach. All face north.
inline constexpr Vec3 kDemoCar{0, kRoadHeight + 0.47f, -185};
inline constexpr Vec3 kDemoArcadeCar{-35, kRoadHeight + 0.43f, -205};
inline constexpr Vec3 kDemoCustomCar{-45, kRoadHeight + 0.45f, -205};
inline constexpr Vec3 kDemoCarController{-55, kRoadHeight + 0.45f, -205};
inline constexpr Vec3 kDemoPlane{kRunwayCentre.x, kRoadHeight + 1.27f, -200};
inline constexpr Vec3 kDemoHeli{kHelipad.x, kRoadHeight, kHelipad.z};
inline constexpr Vec3 kDemoBoat{290, 0, -40};
inline constexpr Vec3 kDemoSeaplane{290, 0.6f, 40};
// The motorbike on the main road's east lane, behind the player's car, north ahead of it.
inline constexpr Vec3 kDemoBike{4, kRoadHeight + 0.4f, -200};
// Afloat at rest: 3 t on a 2.4 m × 4 m bottom sits 0.31 m deep, its centre 0.19 m up.
inline constexpr Vec3 kDemoHullBoat{330, 0.19f, 0};
// The showroom's priced cars, parked in a row on the grass west of the car park: one
// bought with money, one taken for a rating, one won with its three cards.
inline constexpr Vec3 kDemoShopCar{-75, kGroundHeight + 0.47f, -205};
inline constexpr Vec3 kDemoRateCar{-85, kGroundHeight + 0.47f, -205};
inline constexpr Vec3 kDemoCardCar{-95, kGroundHeight + 0.47f, -205};
// DemoCardCar's cards, 1 m over the ground: on the grass north of the car park, on the
// grass south of the south road and on the town street, where a walker and a car reach
// them. They keep off the challenge courses (a run that took a card would stop for its
// panel) and out of the ring road's traffic, which would take them from the player.
inline constexpr Vec3 kDemoCard0{-60, kGroundHeight + 1, -130};
inline constexpr Vec3 kDemoCard1{30, kGroundHeight + 1, kRingSouth - 16};
inline constexpr Vec3 kDemoCard2{kRingEast - 15, kRoadHeight + 1, kTownStreet};
// Grapple targets on the grass east of the main road, beside the player's car: a post
// and two loose crates, each resting on the ground.
inline constexpr Vec3 kGrapplePost{14, kGroundHeight, -175};
inline constexpr Vec3 kGrappleCrateHeavy{19, kGroundHeight + 1.25f, -182};
inline constexpr Vec3 kGrappleCrateLight{19, kGroundHeight + 0.75f, -168};
// A crate lying in the water between the boat and the seaplane, its top just out of the sea.
inline constexpr Vec3 kDemoCrate{285, -0.4f, 0};

// Cargo trailers wait at their first pick-up points (the ground under their hitches),
// facing north: the lumber trailer west of the main road north of the start, the petrol
// trailer south of the helipad. A car backs onto a hitch from the north.
inline constexpr Vec3 kDemoTrailer{-30, kGroundHeight, -160};
inline constexpr Vec3 kDemoPetrolTrailer{85, kGroundHeight, -185};

// The repair shops' drive-in pads (their centres, on the flat ground), square, this wide:
// one east of the main road, one north of the helipad.
inline constexpr Vec3 kAutoShopA{25, kGroundHeight, -150};
inline constexpr Vec3 kAutoShopB{85, kGroundHeight, -100};
inline constexpr float kAutoShopSize = 10;

// The beach starts at the east edge of the flat land; the sea at x = 240.
inline constexpr float kBeachWidth = 60;

// Combat props: an explosive barrel on the grass west of the start, clear of the way
// north, and a cannon east of the airfield facing the sea.
inline constexpr Vec3 kDemoBomb{-30, kGroundHeight, -180};
inline constexpr Vec3 kDemoCanon{150, kGroundHeight, 150};

// The challenges' entry points, on the ring road: the first on the south road west of the
// main road (its course runs west, up the west road and east along the town street), the
// second on the east road by the airfield (north up the east road, west along the north
// road).
inline constexpr Vec3 kChallenge1{-60, kRoadHeight, kRingSouth};
inline constexpr Vec3 kChallenge2{kRingEast, kRoadHeight, -215};

// Coin groups, switched by their distance to the player, clear of the challenges' courses:
// one on the grass south of the south road, seen as a marker from the start, one on the
// town street east of the first challenge's finish. The positions are the groups' centres,
// at coin height.
inline constexpr Vec3 kCoinGroupSouth{-125, kGroundHeight + 1, -258};
inline constexpr Vec3 kCoinGroupTown{10, kRoadHeight + 1, kTownStreet};

// Groves of trees (their centres; each tree stands on the ground under it): in the far
// north-west corner, beyond the default "ObjectDistance" from the start, on the hills, at
// the top of the beach and in the north-east beyond the airfield.
inline constexpr Vec3 kGroveNorthWest{-280, kGroundHeight, 255};
inline constexpr Vec3 kGroveHills{-235, kGroundHeight, -40};
inline constexpr Vec3 kGroveBeach{195, kGroundHeight, 0};
inline constexpr Vec3 kGroveNorthEast{160, kGroundHeight, 240};

// People near the start (within the 50 m from the player beyond which a walker goes):
// two loops on the grass east of the main road, south of the grapple targets, the inner
// one walked clockwise and the outer one (listed the same way round) walked in reverse, so
// their walkers pass 2 m apart; an officer's beat on the grass south of the car park. The
// walkers stand at their routes' first waypoints, the companion at the player's side
// (where the player's HandTarget is). Characters' origins are 1 m above their feet.
inline constexpr float kWalkWest = 9, kWalkEast = 13, kWalkSouth = -226, kWalkNorth = -194;
inline constexpr float kWalkLanes = 2;  // the outer loop this far outside the inner
inline constexpr float kBeatWest = -32, kBeatEast = -14, kBeatSouth = -226, kBeatNorth = -220;
inline constexpr Vec3 kDemoPedestrian{kWalkWest, kGroundHeight + 1, kWalkSouth};
inline constexpr Vec3 kPedestrian1{kWalkWest - kWalkLanes, kGroundHeight + 1,
                                   kWalkSouth - kWalkLanes};
inline constexpr Vec3 kDemoCop{kBeatWest, kGroundHeight + 1, kBeatSouth};
inline constexpr Vec3 kCompanion{kPlayerStart.x + 1.2f, kGroundHeight + 1, kPlayerStart.z - 1.5f};

}  // namespace roam::demo
