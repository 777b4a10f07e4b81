#include "platform/render/pointer_press_system.h"

#include <gtest/gtest.h>

#include <vector>

#include "../scene/world_fixture.h"
#include "platform/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/joystick.h"
#include "platform/ui/rect_transform.h"

namespace roam::platform {
namespace {

class PressLog : public Component {
  ROAM_COMPONENT(PressLog)
 public:
  std::vector<PointerPress> presses;
  void OnPress(const PointerPress& press) override { presses.push_back(press); }
};

// The main camera at the origin looking along +z at a box 10 m away; a full-map camera
// high above, looking down on a box of its own far to the side.
struct PointerPressTest : ::testing::Test {
  World world{testing::ScreenOptions(1280, 720)};
  Camera& main = CameraAt("Main", Vec3(), Vec3(), 0);
  Camera& map = CameraAt("MapCamera", Vec3(500, 100, 0), Vec3(90, 0, 0), 1);
  PressLog& ahead = BoxAt("Ahead", Vec3(0, 0, 10));
  PressLog& below = BoxAt("Below", Vec3(500, 0, 0));

  PointerPressTest() {
    InstallEngineServices(world);
    main.object().tag = "MainCamera";
    map.orthographic = true;
    map.orthographicSize = 50;
    world.Frame(0.02f);
  }
  Camera& CameraAt(const char* name, Vec3 position, Vec3 euler, float depth) {
    Object& o = world.CreateObject(name);
    o.transform.SetPositionAndRotation(position, Quat::Euler(euler));
    Camera& camera = o.AddComponent<Camera>();
    camera.depth = depth;
    return camera;
  }
  PressLog& BoxAt(const char* name, Vec3 position) {
    Object& o = world.CreateObject(name);
    o.transform.SetPosition(position);
    o.AddComponent<BoxCollider>().size = Vec3(4, 4, 4);
    return o.AddComponent<PressLog>();
  }
  void Tap(Vec2 at) {
    world.input().Tap(at);
    world.Frame(0.02f);
    world.Frame(0.02f);
  }
};

TEST_F(PointerPressTest, ThePressGoesThroughTheTopCameraThatFindsSomething) {
  const Vec2 centre(640, 360);
  // Both cameras show the whole screen: the map camera is on top and finds its box.
  Tap(centre);
  ASSERT_EQ(below.presses.size(), 1u);
  EXPECT_TRUE(ahead.presses.empty());
  EXPECT_EQ(below.presses[0].screenPoint, centre);
  EXPECT_EQ(below.presses[0].camera, &map);
  EXPECT_NEAR(below.presses[0].point.y, 2, 1e-3f);  // the box's top face

  // The map camera finds nothing there: the press goes on to the main camera.
  below.object().transform.SetPosition(Vec3(900, 0, 0));
  world.Frame(0.02f);  // physics takes the moved box
  Tap(centre);
  ASSERT_EQ(ahead.presses.size(), 1u);
  EXPECT_EQ(ahead.presses[0].camera, &main);
  EXPECT_NEAR(ahead.presses[0].point.z, 8, 1e-3f);
  below.object().transform.SetPosition(Vec3(500, 0, 0));
  world.Frame(0.02f);

  // With the main camera off, the map camera still takes taps.
  main.object().SetActive(false);
  Tap(centre);
  EXPECT_EQ(below.presses.size(), 2u);
  main.object().SetActive(true);

  // A disabled camera is passed over.
  map.SetEnabled(false);
  Tap(centre);
  EXPECT_EQ(below.presses.size(), 2u);
  EXPECT_EQ(ahead.presses.size(), 2u);
  map.SetEnabled(true);

  // A corner minimap camera takes only presses inside its part of the screen.
  map.rect = Rect(0, 0, 0.25f, 0.25f);
  Tap(centre);
  EXPECT_EQ(ahead.presses.size(), 3u);
  Tap(Vec2(160, 90));  // the minimap's centre
  EXPECT_EQ(below.presses.size(), 3u);
  EXPECT_EQ(below.presses.back().screenPoint, Vec2(160, 90));
}

TEST_F(PointerPressTest, APressAWidgetTookDoesNotReachTheWorld) {
  Object& ui = world.CreateObject("Interface");
  ui.AddComponent<Canvas>();
  Object& stick = world.CreateObject("Stick", &ui);
  stick.AddComponent<RectTransform>().Place(Vec2(0.5f, 0.5f), Vec2(200, 200));
  stick.AddComponent<Image>();
  stick.AddComponent<Joystick>();
  world.Frame(0.02f);
  Tap(Vec2(640, 360));
  EXPECT_TRUE(below.presses.empty());
  EXPECT_TRUE(ahead.presses.empty());
  Tap(Vec2(640, 250));  // just below the stick: the world hears of it
  EXPECT_EQ(ahead.presses.size(), 1u);
}

}  // namespace
}  // namespace roam::platform
