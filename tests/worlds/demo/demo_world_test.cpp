/*
 * Loads the demo world through the DemoWorld fixture and checks where its objects stand and how
 * they behave against the constants of demo_layout.h, figures in the tests and the table in
 * docs/world.md. Small helpers answer geometric questions: Ground casts a ray down to the static
 * surface, InWater probes for water volumes, and DistanceFromPath measures clearance from a chain
 * of legs. Tests about settled or reacting objects advance the simulation with Run before they
 * look, because bodies, triggers and the camera need simulated time. Size assertions come before
 * many loops, so that an empty list cannot pass unnoticed.
 */
#include "worlds/demo/demo_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "characters/character.h"
#include "characters/npc.h"
#include "demo_world_fixture.h"
#include "platform/controllers/aeroplane_user_control_4axis.h"
#include "platform/controllers/arcade_vehicle_controller.h"
#include "platform/controllers/car_physics_controller.h"
#include "platform/controllers/helicopter_controller.h"
#include "platform/navigation/navigation_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/camera.h"
#include "progression/card.h"
#include "progression/challenge.h"
#include "vehicles/car_controller.h"
#include "vehicles/custom_car.h"
#include "vehicles/floater.h"
#include "vehicles/vehicle_manager_old.h"
#include "water/boat_physics.h"
#include "worlds/demo/demo_layout.h"
#include "worlds/demo/demo_terrain.h"

namespace roam::testing {
namespace {

using namespace roam::platform;
using namespace roam::demo;

// The static ground a ray straight down from high above (x, z) meets first (triggers and
// moving bodies, such as the player standing there, aside).
RaycastHit Ground(World& world, float x, float z) {
  // The ray starts at y = 100 and is 200 m long, so it finds surfaces between y = 100 and y =
  // -100. Taking the first match gives the topmost surface only while the hits are ordered nearest
  // first.
  for (const RaycastHit& hit : PhysicsWorld::Of(world).RaycastAll(
           Vec3(x, 100, z), Vec3::Down(), 200, kDefaultRaycastLayers, QueryTriggers::Ignore)) {
    // A hit that belongs to a rigid body is passed over, which lets callers ask for the ground
    // under a parked vehicle and get the surface rather than the vehicle.
    if (!hit.rigidBody) return hit;
  }
  // ADD_FAILURE records the failure but does not leave the function; the fatal ASSERT macros need
  // a function returning void. The caller goes on with a default hit.
  ADD_FAILURE() << "no ground under (" << x << ", " << z << ")";
  return {};
}

// The probe is a sphere of 5 cm, so a point just above the surface can still count as wet; callers
// that test dryness should stay further away than that. Triggers must be included in the query,
// because water is recognised by a trigger volume.
bool InWater(World& world, Vec3 point) {
  for (Collider* c :
       PhysicsWorld::Of(world).OverlapSphere(point, 0.05f, kAllLayers, QueryTriggers::Collide)) {
    if (c->isTrigger && c->object().CompareTag("Water")) return true;
  }
  return false;
}

TEST_F(DemoWorld, EveryDocumentedLandmarkIsOneObjectWhereTheDocSaysAndSettlesThere) {
  const auto landmarks = ReadDocumentedLandmarks();
  // With an empty table both loops below would run zero times and the test would pass without
  // checking anything.
  ASSERT_GE(landmarks.size(), 2u) << "docs/world.md lists no landmarks";
  for (const auto& [name, position] : landmarks) {
    const auto objects = world->Objects();
    // Counting matches rather than finding one catches duplicates: a second object of the same
    // name would make a lookup by name ambiguous.
    EXPECT_EQ(std::count_if(objects.begin(), objects.end(),
                            [&](const Object* o) { return o->name == name; }),
              1)
        << name;
    EXPECT_LT((Landmark(name.c_str()).transform.Position() - position).Magnitude(), 0.01f) << name;
  }
  // The first loop checks placement to 1 cm before any time passes. After three seconds of physics
  // the second allows 30 cm, enough for a body to sink onto its supports but not to roll away or
  // fall through.
  Run(3);
  for (const auto& [name, position] : landmarks) {
    Object& landmark = Landmark(name.c_str());
    // Walkers are on their way round their routes.
    if (const auto* npc = landmark.GetComponent<NPC>(); npc && !npc->Destinations.empty()) continue;
    EXPECT_LT((landmark.transform.Position() - position).Magnitude(), 0.3f) << name;
    // The y of the up vector is the cosine of the tilt, so 0.98 allows about 11 degrees.
    EXPECT_GT(landmark.transform.Up().y, 0.98f) << name << " is not upright";
    if (const auto* body = landmark.GetComponent<RigidBody>()) {
      EXPECT_LT(body->Velocity().Magnitude(), 0.2f) << name << " is not at rest";
    }
  }
}

TEST_F(DemoWorld, EachSurfaceIsAtItsHeightAndOfItsMaterial) {
  struct Case {
    const char* where;
    float x, z, height;
    const char* material;
  };
  const Case cases[] = {
      {"the player's start", kPlayerStart.x, kPlayerStart.z, kGroundHeight, "Grass (Instance)"},
      {"the main road", 0, -150, kRoadHeight, "Asphalt (Instance)"},
      {"the ring road", kRingWest, 0, kRoadHeight, "Asphalt (Instance)"},
      {"the runway", kRunwayCentre.x, 150, kRoadHeight, "Asphalt (Instance)"},
      {"the car park", kCarPark.x, kCarPark.z, kRoadHeight, "Concrete (Instance)"},
      {"a hilltop", -244, 16, kGroundHeight + 22, "Grass (Instance)"},
      {"the dry beach", 200, 0, 1.2f, "Sand (Instance)"},
      {"the shallows", 250, 0, -1.333f, "Sand (Instance)"},
      {"the open sea", 700, 300, kSeabedHeight - 0.5f, "Default (Instance)"},
  };
  for (const Case& c : cases) {
    const RaycastHit hit = Ground(*world, c.x, c.z);
    EXPECT_NEAR(hit.point.y, c.height, 0.02f) << c.where;
    // Fatal, because the next line dereferences the collider.
    ASSERT_TRUE(hit.collider) << c.where;
    EXPECT_EQ(hit.collider->MaterialName(), c.material) << c.where;
  }
}

TEST_F(DemoWorld, TheSeaIsWaterFromSeaLevelDownAndTheLandIsDry) {
  EXPECT_TRUE(InWater(*world, Vec3(290, -0.5f, 0)));
  EXPECT_TRUE(InWater(*world, Vec3(250, -0.5f, 0))) << "over the shallows";
  EXPECT_FALSE(InWater(*world, Vec3(290, 0.5f, 0)));
  // Every point of the flat land and the hills stands above sea level.
  for (float x = kLandWest; x <= kLandEast; x += 20) {
    for (float z = kLandSouth; z <= kLandNorth; z += 20) {
      // The land is sampled every 20 m, and a fatal assertion stops at the first low point instead
      // of reporting a whole grid of them.
      ASSERT_GE(TerrainHeight(x, z), kGroundHeight) << x << ", " << z;
    }
  }
  EXPECT_EQ(world->FindAny("Sea")->tag, "Water");
}

TEST_F(DemoWorld, TheSeaFollowsTheBoatAndTheHullBoatFloatsOnItsOwnMesh) {
  // The boat is put off the 5 m grid so that the rounding below matters. At this spot x = 302.6
  // gives 60.52, rounded to 61, so 305; z = -47.5 gives -9.5, a tie that goes to the even -10, so
  // -50. The boat may drift during the run, so its position is read again afterwards.
  Landmark("DemoBoat").transform.SetPosition({302.6f, 0, -47.5f});
  Run(5);
  const Vec3 boat = Landmark("DemoBoat").transform.Position();
  const Vec3 sea = world->Find("EndlessSea")->transform.Position();
  // Exact equality works here because small multiples of 5 have exact float values. The sea has to
  // snap with the same rounding, ties included.
  EXPECT_EQ(sea.x, 5 * std::nearbyint(boat.x / 5));
  EXPECT_EQ(sea.z, 5 * std::nearbyint(boat.z / 5));
  EXPECT_EQ(world->Find("EndlessSea")->transform.Children().size(), 9u);

  Object& hull = Landmark("DemoHullBoat");
  EXPECT_FALSE(hull.GetComponent<BoatPhysics>()->UnderWaterTriangles().empty());
  EXPECT_NEAR(hull.transform.Position().y, kDemoHullBoat.y, 0.05f);
  // Dropped from a metre up it comes back to float at its draft.
  hull.transform.SetPosition(kDemoHullBoat + Vec3(0, 1, 0));
  // Twenty seconds leave time for the bobbing after the drop to die down before the draft is
  // compared to within 5 cm.
  Run(20);
  EXPECT_NEAR(hull.transform.Position().y, kDemoHullBoat.y, 0.05f);
  EXPECT_GT(hull.transform.Up().y, 0.99f);
}

TEST_F(DemoWorld, ThePlayerStartLooksNorthOverAHundredMetresOfOpenFlatGround) {
  const Vec3 start = world->FindAny("PlayerStart")->transform.Position();
  EXPECT_NEAR(world->FindAny("PlayerStart")->transform.Forward().z, 1, 1e-4f);
  PhysicsWorld& physics = PhysicsWorld::Of(*world);
  // Twelve level rays, from knee height to 6 m and across a 4 m wide strip, look for obstacles.
  for (float side : {-2.0f, 0.0f, 2.0f}) {
    for (float up : {0.3f, 1.0f, 2.0f, 6.0f}) {
      EXPECT_FALSE(physics.Raycast(start + Vec3(side, up, 0), Vec3::Forward(), 100))
          << "something stands ahead at " << side << " m aside, " << up << " m up";
    }
    // Level rays would pass over a dip or a low step, so the ground height itself is sampled every
    // 5 m along the same three lines.
    for (float ahead = 0; ahead <= 100; ahead += 5) {
      EXPECT_NEAR(Ground(*world, start.x + side, start.z + ahead).point.y, start.y, 0.01f);
    }
  }
}

TEST_F(DemoWorld, TheWallMeetsAVehicleFromThirtyMetresDownFortyMetresOfFreeRoad) {
  Object& wall = Landmark("DemoWall");
  // Starting 30 m short of the wall's own position and expecting a hit at 30 m also fixes the near
  // face at that position. Anything standing in between would be hit first and fail the object
  // check.
  const Vec3 from = wall.transform.Position() + Vec3(0, 1, -30);
  PhysicsWorld& physics = PhysicsWorld::Of(*world);
  for (float side : {-2.0f, 0.0f, 2.0f}) {
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast(from + Vec3(side, 0, 0), Vec3::Forward(), hit, 50));
    EXPECT_EQ(hit.object, &wall);
    EXPECT_NEAR(hit.distance, 30, 0.01f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-3f) << "the wall faces -z";
  }
  // Samples run from 0.5 m to 38 m before the wall in steps of 2.5 m; starting at 0.5 m keeps the
  // downward ray off the wall itself. The sides are world x values around x = 0.
  for (float back = 0.5f; back <= 40; back += 2.5f) {
    for (float side : {-5.0f, 0.0f, 5.0f}) {
      const RaycastHit hit = Ground(*world, side, wall.transform.Position().z - back);
      EXPECT_NEAR(hit.point.y, kRoadHeight, 0.01f) << back << " m before the wall";
      EXPECT_EQ(hit.collider->MaterialName(), "Asphalt (Instance)");
    }
  }
}

TEST_F(DemoWorld, RoutesRunOnTheRoadsAndConnectOverTheWalkableMesh) {
  NavigationSystem& navigation = world->GetService<NavigationSystem>();
  navigation.HasMesh();  // the first query starts the build on a worker
  navigation.FinishBuild();
  ASSERT_TRUE(navigation.HasMesh());
  for (const char* name : {"RingRoadInnerLane", "RingRoadOuterLane", "TownWalk", "MainRoadWalk",
                           "MainRoadWalkOuter", "CopBeat"}) {
    const Object* route = world->FindAny(name);
    ASSERT_TRUE(route) << name;
    // The order of the children is the order of the route, which the names Waypoint0, Waypoint1
    // and so on confirm.
    const auto& waypoints = route->transform.Children();
    ASSERT_GE(waypoints.size(), 4u) << name;
    for (std::size_t i = 0; i < waypoints.size(); ++i) {
      EXPECT_EQ(waypoints[i]->name, "Waypoint" + std::to_string(i));
      const Vec3 from = waypoints[i]->transform.Position();
      // The modulo makes the route a loop: with four waypoints, number 3 leads back to number 0,
      // so the closing leg is checked like the others.
      const Vec3 to = waypoints[(i + 1) % waypoints.size()]->transform.Position();
      EXPECT_LE((to - from).Magnitude(), 40.01f) << name << " " << i;
      // Only the two routes with "Lane" in their names must lie on asphalt; the others are walks
      // and may leave the road.
      if (route->name.find("Lane") != std::string::npos) {
        EXPECT_EQ(Ground(*world, from.x, from.z).collider->MaterialName(), "Asphalt (Instance)")
            << name << " " << i << " is off the road";
      }
      const NavPath path = navigation.FindPath(from, to);
      EXPECT_EQ(path.status, NavPathStatus::Complete) << name << " " << i;
      // A complete path could still be a long detour, so its length is bounded too: a 40 m leg may
      // take up to 46 m. The fixed 2 m gives short legs room to step round a corner.
      EXPECT_LT(path.Length(), (to - from).Magnitude() * 1.1f + 2) << name << " " << i;
    }
  }
  // Joins the player's start to a point in town, since the loop above only proves that each route
  // connects within itself.
  EXPECT_EQ(navigation.FindPath(kPlayerStart, Vec3(-150, kRoadHeight, kTownStreet + 8)).status,
            NavPathStatus::Complete);
}

TEST_F(DemoWorld, BuildingsStandOnTheGroundClearOfTheRoads) {
  Run(0.02f);  // colliders take their places in the first physics step
  const auto buildings = world->FindAllWithTag("Building");
  ASSERT_GE(buildings.size(), 10u);
  std::vector<std::pair<Vec3, Vec3>> roads;
  // Road bounds are collected once, then compared with each building below.
  for (const Object* road : world->FindAny("Roads")->transform.Children()) {
    Vec3 lo, hi;
    ASSERT_TRUE(road->GetComponent<Collider>()->GetBounds(lo, hi));
    roads.emplace_back(lo, hi);
  }
  for (const Object* building : buildings) {
    Vec3 lo, hi;
    ASSERT_TRUE(building->GetComponent<Collider>()->GetBounds(lo, hi));
    EXPECT_NEAR(lo.y, kGroundHeight, 0.01f) << building->name;
    for (const auto& [roadLo, roadHi] : roads) {
      // Two boxes overlap on the ground when their ranges cross on both x and z; height is left
      // out. The comparisons are strict, so a building ending at x = 10 beside a road starting at
      // x = 10 only touches it and passes.
      const bool overlaps =
          lo.x < roadHi.x && roadLo.x < hi.x && lo.z < roadHi.z && roadLo.z < hi.z;
      EXPECT_FALSE(overlaps) << building->name << " stands on a road";
    }
  }
}

TEST_F(DemoWorld, ThePlayerStartsAtItsMarkWithTheMainCameraLookingNorthPastIt) {
  Run(1);
  Object* player = world->FindWithTag("Player");
  ASSERT_TRUE(player);
  EXPECT_EQ(player->name, "Player");
  // The player's origin is taken as 1 m above its feet, while the start mark lies on the ground.
  const Vec3 feet = player->transform.Position() - Vec3(0, 1, 0);
  EXPECT_LT((feet - kPlayerStart).Magnitude(), 0.1f) << "the player left its mark";
  const Camera* camera = Camera::Main(*world);
  ASSERT_TRUE(camera);
  EXPECT_TRUE(camera->object().transform.Root().CompareTag("MainCamera"));
  Vec3 view = camera->transform().Forward();
  // Dropping the height before normalising leaves only the heading, so a camera that looks down at
  // the player still passes. The limit of 0.95 allows about 18 degrees either side of north.
  view.y = 0;
  EXPECT_GT(view.Normalized().z, 0.95f) << "the camera does not face north over the open ground";
  EXPECT_EQ(world->CountWithTag("GameController"), 1);
}

TEST_F(DemoWorld, EachVehicleIsOfItsKindParkedOnItsGroundWithItsEntryVolumeReachingTheLeft) {
  enum class Parking { Road, Runway, Pad, Sea };
  struct Case {
    const char* name;
    // A plain function pointer is enough because none of the lambdas in the table captures
    // anything.
    bool (*isKind)(const Object&);
    Parking on;
  };
  const Case cases[] = {
      {"DemoCar", [](const Object& o) { return o.GetComponent<CarPhysicsController>() != nullptr; },
       Parking::Road},
      {"DemoArcadeCar",
       [](const Object& o) { return o.GetComponent<ArcadeVehicleController>() != nullptr; },
       Parking::Pad},
      {"DemoCustomCar", [](const Object& o) { return o.GetComponent<CustomCar>() != nullptr; },
       Parking::Pad},
      {"DemoCarController",
       [](const Object& o) { return o.GetComponent<CarController>() != nullptr; }, Parking::Pad},
      {"DemoPlane",
       [](const Object& o) {
         // The two kinds of plane are told apart by the Floater: a land plane must have none, a
         // seaplane must have one with IsPlane set, and a boat one with it clear.
         return o.GetComponent<AeroplaneUserControl4Axis>() && !o.GetComponent<Floater>();
       },
       Parking::Runway},
      {"DemoHeli",
       [](const Object& o) { return o.GetComponent<HelicopterController>() != nullptr; },
       Parking::Pad},
      {"DemoBoat",
       [](const Object& o) {
         return o.GetComponent<Floater>() && !o.GetComponent<Floater>()->IsPlane;
       },
       Parking::Sea},
      {"DemoSeaplane",
       [](const Object& o) {
         return o.GetComponent<Floater>() && o.GetComponent<Floater>()->IsPlane;
       },
       Parking::Sea},
  };
  Run(1);
  Object* player = world->FindWithTag("Player");
  ASSERT_TRUE(player);
  auto* walker = player->GetComponent<Character>();
  ASSERT_TRUE(walker);
  for (const Case& c : cases) {
    Object& vehicle = Landmark(c.name);
    EXPECT_TRUE(vehicle.GetComponent<VehicleManagerOld>()) << c.name;
    EXPECT_TRUE(c.isKind(vehicle)) << c.name << " is not of its kind";
    EXPECT_EQ(vehicle.Layer(), 10) << c.name << " is not parked";
    const Vec3 at = vehicle.transform.Position();
    const RaycastHit below = Ground(*world, at.x, at.z);
    switch (c.on) {
      case Parking::Road:
        EXPECT_EQ(below.object->name, "MainRoad") << c.name;
        break;
      case Parking::Runway:
        EXPECT_EQ(below.object->name, "Runway") << c.name;
        break;
      case Parking::Pad:
        EXPECT_EQ(below.collider->MaterialName(), "Concrete (Instance)") << c.name;
        break;
      case Parking::Sea:
        EXPECT_LT(below.point.y, -3) << c.name << " is not on open water";
        EXPECT_TRUE(InWater(*world, Vec3(at.x, -0.2f, at.z))) << c.name;
        break;
    }
    // The offset is in the vehicle's own space, so it is on the left whatever the heading. Only x
    // and z are taken from it; the height comes from the vehicle's origin, so a slight roll does
    // not lift or sink the player.
    const Vec3 left = vehicle.transform.TransformPoint(Vec3(-2.2f, 0, 0));
    player->transform.SetPosition(Vec3(left.x, at.y, left.z));
    // The boats are beyond the world manager's radius from the start: its next refresh
    // switches them on.
    Run(1.1f);
    // The same player is moved from vehicle to vehicle, so TempVeh has to change to the new one
    // each time; a value left from the previous case fails.
    EXPECT_EQ(walker->TempVeh.Get(), &vehicle) << "2.2 m left of " << c.name;
  }
}

Vec3 Flat(Vec3 v) {
  return Vec3(v.x, 0, v.z);
}

// How far a point is from a path of legs between points, across the ground.
float DistanceFromPath(Vec3 point, const std::vector<Vec3>& path) {
  const Vec3 at = Flat(point);
  // A path of fewer than two points has no legs and yields infinity, which would satisfy any
  // minimum distance.
  float nearest = std::numeric_limits<float>::infinity();
  for (std::size_t k = 1; k < path.size(); ++k) {
    const Vec3 from = Flat(path[k - 1]), leg = Flat(path[k]) - from;
    // Projects the point onto the leg as a fraction of its length and clamps it to the ends. For a
    // leg from (0, 0) to (40, 0) and a point at (50, 3) the fraction is 2000 / 1600 = 1.25,
    // clamped to 1, so the distance is taken to the end point: about 10.4 m. The leg must have
    // some length across the ground, since its square is the divisor.
    const float along = std::clamp(Dot(at - from, leg) / Dot(leg, leg), 0.0f, 1.0f);
    nearest = std::min(nearest, (from + leg * along - at).Magnitude());
  }
  return nearest;
}

// A card on a challenge's course would be taken mid-run, and its panel and advert would stop
// the run: every card keeps 10 m from each leg, start grid to last gate.
TEST_F(DemoWorld, CardsKeepOffTheChallengeCourses) {
  const auto cards = world->FindComponents<Card>();
  const auto challenges = world->FindComponents<Challenge>();
  ASSERT_GE(cards.size(), 3u);
  ASSERT_EQ(challenges.size(), 2u);
  for (const Challenge* challenge : challenges) {
    // The course is an open path: start first, then the gates in their stored order, with no leg
    // back to the start.
    std::vector<Vec3> course{challenge->StartPos->transform.Position()};
    for (const auto& gate : challenge->CheckPoints) course.push_back(gate->transform.Position());
    for (const Card* card : cards) {
      EXPECT_GE(DistanceFromPath(card->transform().Position(), course), 10)
          << card->object().name << " on challenge " << challenge->WhichChallenge;
    }
  }
}

// Any vehicle that touches a card takes it: a card in the traffic's way would be taken by
// a passing car, its panel and an advert opening on the player's screen out of nowhere.
// The cars wander a few metres off their lanes.
TEST_F(DemoWorld, CardsKeepOutOfTheTrafficsWay) {
  const auto cards = world->FindComponents<Card>();
  ASSERT_GE(cards.size(), 3u);
  for (const char* lane : {"RingRoadInnerLane", "RingRoadOuterLane"}) {
    std::vector<Vec3> route;
    for (const Object* waypoint : Landmark(lane).transform.Children())
      route.push_back(waypoint->transform.Position());
    // Also guards the call to front() below, which needs a route that is not empty.
    ASSERT_GE(route.size(), 4u) << lane;
    // Without the repeated first point the leg from the last waypoint to the first would go
    // unchecked; four waypoints give five points and four legs.
    route.push_back(route.front());  // the ring closes
    for (const Card* card : cards) {
      EXPECT_GE(DistanceFromPath(card->transform().Position(), route), 10)
          << card->object().name << " on " << lane;
    }
  }
}

TEST_F(DemoWorld, CoinsKeepClearOfTheLandmarksAndTheDemoCoinSpansTheMainRoad) {
  const auto coins = world->FindAllWithTag("Coin");
  ASSERT_GE(coins.size(), 5u);
  for (const Object* coin : coins) {
    for (const auto& [name, position] : ReadDocumentedLandmarks()) {
      // A coin may itself be a documented landmark, and its distance to its own row would be about
      // zero.
      if (name == coin->name) continue;
      EXPECT_GE((coin->transform.Position() - position).Magnitude(), 10)
          << coin->name << " by " << name;
    }
  }
  // A car body (0.3 to 1.5 m over the road) driving north along the road's middle passes
  // through the coin's trigger.
  Object& coin = Landmark("DemoCoin");
  const Vec3 at = coin.transform.Position();
  const auto* trigger = coin.GetComponent<SphereCollider>();
  ASSERT_TRUE(trigger && trigger->isTrigger);
  const RaycastHit road = Ground(*world, at.x, at.z);
  EXPECT_EQ(road.collider->MaterialName(), "Asphalt (Instance)");
  for (float up : {0.3f, 1.0f, 1.5f}) {
    // The heights stand for the bottom, middle and top of a car body. For a coin centred 1 m over
    // the road they are 0.7, 0 and 0.5 m from the centre, so the radius would have to exceed 0.7
    // m.
    EXPECT_LT(std::abs(road.point.y + up - at.y), trigger->radius) << up << " m over the road";
  }
}

}  // namespace
}  // namespace roam::testing
