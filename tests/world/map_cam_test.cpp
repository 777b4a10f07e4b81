#include "world/map_cam.h"

#include <gtest/gtest.h>

#include "../core/game_fixture.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "platform/render/pointer_press_system.h"
#include "platform/ui/slider.h"
#include "progression/auto_shop.h"
#include "vehicles/vehicle_manager_old.h"
#include "world/map_icon.h"
#include "worlds/demo/demo_map.h"

namespace roam {
namespace {

using namespace roam::platform;
using roam::testing::GameWorld;

constexpr Vec3 kPlayerStart(30, 1, -20);
constexpr float kGroundTop = 3;

// A player on a square of ground 2 km across whose top is 3 m up, a parked vehicle, a
// repair shop, and the island's map rig built over them. Screen 1280 x 720: the centre is (640, 360).
void BuildTinyWorld(World& world) {
  Object& ground = world.CreateObject("Island");
  ground.transform.SetPosition(Vec3(0, kGroundTop - 1, 0));
  ground.AddComponent<BoxCollider>().size = Vec3(2000, 2, 2000);
  Object& player = world.CreateObject("Player");
  player.tag = "Player";
  player.transform.SetPosition(kPlayerStart);
  Object& car = world.CreateObject("Car");
  car.transform.SetPosition(Vec3(-40, 1, 10));
  car.AddComponent<VehicleManagerOld>();
  world.CreateObject("Shop").AddComponent<AutoShop>();
  demo::BuildMap(world);
}

class MapTest : public ::testing::Test {
 protected:
  MapTest() : game(BuildTinyWorld) {
    game.world.GetService<PointerPressSystem>();  // presses reach the world as in the game
    game.Frames(2);
  }

  MapCam& Rig() const { return *game.world.Find("MapRig")->GetComponent<MapCam>(); }
  Object& Player() const { return *game.world.FindWithTag("Player"); }
  Object& Marker() const { return *Rig().LocationPointer; }
  Camera& FullMap() const { return *Rig().FullMapCam; }
  void OpenMap(float scale = 1) {
    game.Manager().MapScaleSlider->SetValue(scale);
    if (!game.Manager().IsMap) game.Manager().ToggleMap();
    game.Frames(1);
  }
  void Tap(Vec2 point) {
    game.world.input().Tap(point);
    game.Frames(2);
  }

  GameWorld game;
};

TEST_F(MapTest, ClosedMapFollowsThePlayerAndOpenMapFreezesOverWhereThePlayerWas) {
  EXPECT_EQ(game.Manager().TheMapCam, &FullMap());
  EXPECT_TRUE(Rig().SmallMapCam->object().ActiveSelf());
  EXPECT_FALSE(FullMap().object().ActiveSelf());
  EXPECT_FALSE(Marker().ActiveSelf());
  EXPECT_EQ(game.world.Find("MapRig")->transform.Position(), kPlayerStart + Vec3(0, 200, 0));
  EXPECT_EQ(FullMap().object().transform.Position(), Vec3(kPlayerStart.x, 1000, kPlayerStart.z));

  OpenMap();
  EXPECT_FALSE(Rig().SmallMapCam->object().ActiveSelf());
  EXPECT_TRUE(FullMap().object().ActiveSelf());
  EXPECT_FALSE(Marker().ActiveSelf()) << "no waypoint yet";
  EXPECT_EQ(game.world.Find("MapRig")->transform.Position(), Vec3(0, 1000, 0));

  // While open the full map stays put; closing and reopening recentres it.
  Player().transform.SetPosition(Vec3(-70, 1, 55));
  game.Frames(3);
  EXPECT_EQ(FullMap().object().transform.Position(), Vec3(kPlayerStart.x, 1000, kPlayerStart.z));
  game.Manager().EscapePress();
  game.Frames(1);
  OpenMap();
  EXPECT_EQ(FullMap().object().transform.Position(), Vec3(-70, 1000, 55));
}

// The limits only bound how far right of and above the centre a tap may be.
TEST_F(MapTest, TapsRightOfOrAboveTheLimitsAreRefusedAndAllOthersSetTheWaypoint) {
  struct Case {
    Vec2 point;
    bool accepted;
  };
  const Case cases[] = {
      {{640, 360}, true}, {{1079, 599}, true},  {{1080, 360}, false}, {{640, 600}, false},
      {{5, 5}, true},     {{5, 715}, false},    {{1275, 5}, false},   {{1079, 5}, true},
      {{5, 599}, true},   {{1275, 715}, false},
  };
  for (const Case& c : cases) {
    game.Manager().MapLocation = Vec3::Zero();
    OpenMap();
    Tap(c.point);
    const Vec3 waypoint = game.Manager().MapLocation;
    EXPECT_EQ(waypoint != Vec3::Zero(), c.accepted) << c.point.x << ", " << c.point.y;
    if (c.accepted) {
      EXPECT_NEAR(waypoint.y, 950, 1e-3) << "50 m below the full-map camera";
    }
  }
  // With the map closed the same tap does nothing.
  game.Manager().MapLocation = Vec3::Zero();
  game.Manager().EscapePress();
  game.Frames(1);
  Tap({640, 360});
  EXPECT_EQ(game.Manager().MapLocation, Vec3::Zero());
}

TEST_F(MapTest, TheFirstTapShowsTheMarkerAtOnceOnTheGroundUnderIt) {
  OpenMap();
  Tap({640 + 72, 360 - 36});  // 72 px at 250 m per 360 px: 50 m east, 25 m south
  const Vec3 waypoint = game.Manager().MapLocation;
  EXPECT_NEAR(waypoint.x, kPlayerStart.x + 50, 1e-2);
  EXPECT_NEAR(waypoint.z, kPlayerStart.z - 25, 1e-2);
  EXPECT_TRUE(Marker().ActiveSelf());
  EXPECT_EQ(Marker().transform.Position(), waypoint);
  const Vec3 ground = Rig().ActualPos;
  EXPECT_NEAR(ground.x, waypoint.x, 1e-3);
  EXPECT_NEAR(ground.y, kGroundTop, 1e-3);
  EXPECT_NEAR(ground.z, waypoint.z, 1e-3);

  // A waypoint over open sea, past the ground, moves the marker but keeps the last ground
  // point; a card hunt's waypoint is a world point already, but the open map's ray over
  // ground still wins.
  game.Manager().MapLocation = Vec3(1500, 950, 1500);
  game.Frames(1);
  EXPECT_EQ(Marker().transform.Position(), Vec3(1500, 950, 1500));
  EXPECT_EQ(Rig().ActualPos, ground);
  game.Manager().CardHunt = true;
  game.Manager().MapLocation = Vec3(10, 5, 10);
  game.Frames(1);
  EXPECT_NEAR(Rig().ActualPos.y, kGroundTop, 1e-3);
  game.Manager().EscapePress();
  game.Frames(1);
  EXPECT_EQ(Rig().ActualPos, Vec3(10, 5, 10));
  EXPECT_FALSE(Marker().ActiveSelf());
}

TEST_F(MapTest, MapScaleZoomsTheFullMapAndGrowsTheIconsAndTheMarker) {
  const Vec3 arrowScale = Rig().Arrow->transform.LocalScale();
  const Vec3 markerScale = Marker().transform.LocalScale();
  Object& carIcon = *game.world.Find("CarIcon");
  const Vec3 carIconScale = carIcon.transform.LocalScale();
  MapIcon& icon = *game.world.Find("CarMapIcon")->GetComponent<MapIcon>();
  EXPECT_EQ(game.world.Find("Car")->GetComponent<VehicleManagerOld>()->TheIcon, &icon);
  EXPECT_EQ(game.world.Find("Shop")->GetComponent<AutoShop>()->TheIcon,
            game.world.Find("ShopMapIcon")->GetComponent<MapIcon>());

  OpenMap(1);
  const float size = FullMap().orthographicSize;
  OpenMap(2);
  EXPECT_FLOAT_EQ(FullMap().orthographicSize, size * 2);
  EXPECT_EQ(Rig().Arrow->transform.LocalScale(), arrowScale * 2);
  // The same tap lands twice as far from the centre.
  Tap({640 + 72, 360});
  EXPECT_NEAR(game.Manager().MapLocation.x, kPlayerStart.x + 100, 1e-2);

  // The marker starts each pulse at twice its size and swells toward ten times that.
  Vec3 previous = Marker().transform.LocalScale();
  EXPECT_GE(previous.x, markerScale.x * 2);
  game.Frames(1);
  EXPECT_GT(Marker().transform.LocalScale().x, previous.x);
  game.Run(1.2f);
  EXPECT_LE(Marker().transform.LocalScale().x, markerScale.x * 20 + 1e-3);

  // Icons change only when the world refreshes them.
  icon.ManuallyUpdate();
  EXPECT_EQ(carIcon.transform.LocalScale(), carIconScale * 2);
  EXPECT_EQ(carIcon.transform.Position(), Vec3(-40, 61, 10));
  game.world.Find("Car")->transform.SetPosition(Vec3(0, 1, 0));
  game.Manager().EscapePress();
  game.Frames(1);
  EXPECT_EQ(Rig().Arrow->transform.LocalScale(), arrowScale);
  EXPECT_EQ(carIcon.transform.Position(), Vec3(-40, 61, 10));
  icon.ManuallyUpdate();
  EXPECT_EQ(carIcon.transform.LocalScale(), carIconScale);
  EXPECT_EQ(carIcon.transform.Position(), Vec3(0, 61, 0));
}

}  // namespace
}  // namespace roam
