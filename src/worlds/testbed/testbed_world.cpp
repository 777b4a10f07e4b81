/*
 * Assembles the driving testbed: ground, hills and runway, four vehicles, a follow camera, and a
 * TestbedDriver that ties them together. The vehicles, the camera and the canvas are made first,
 * because the driver holds references to them. On handheld devices, on-screen controls are added
 * and wired to both the driver and the helicopter; elsewhere those references stay unset, which
 * the driver takes as keyboard play.
 */
#include "worlds/testbed/testbed_world.h"

#include "platform/controllers/follow_camera_rig.h"
#include "platform/controllers/helicopter_controller.h"
#include "platform/controllers/on_screen_sticks.h"
#include "platform/controllers/vehicle_kits.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/joystick.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "worlds/testbed/testbed_driver.h"

namespace roam {

using namespace roam::platform;

namespace {

void BuildRunway(World& world) {
  // A flat strip on a low plinth, long enough for the aeroplane to lift off and land.
  Object& runway = world.CreateObject("Runway");
  // The box is 1 m high and 500 m long about this centre, so its top lies at y = 1 and it runs
  // from z = -100 to z = 400.
  runway.transform.SetPosition(Vec3(0, 0.5f, 150));
  runway.AddComponent<BoxCollider>().size = Vec3(30, 1, 500);
  runway.AddComponent<MeshFilter>().SetMesh(MakeBoxMesh(Vec3(30, 1, 500)));
  runway.AddComponent<MeshRenderer>().material.color = Color(0.28f, 0.28f, 0.30f, 1);
}

Object& BuildCanvas(World& world) {
  Object& canvas = world.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  // Halfway between matching the width and matching the height, so the interface scales by both
  // screen dimensions.
  canvas.AddComponent<CanvasScaler>().matchWidthOrHeight = 0.5f;
  return canvas;
}

Text& BuildLabel(World& world, Object& canvas) {
  Object& label = world.CreateObject("DrivingLabel", &canvas);
  label.AddComponent<RectTransform>().Place(Vec2(0, 1), Vec2(620, 90), Vec2(330, -60));
  Text& text = label.AddComponent<Text>();
  text.fontSize = 20;
  text.color = Color(1, 1, 1, 0.95f);
  return text;
}

// On a phone the keys give way to on-screen sticks and an engine slider.
void BuildTouchControls(World& world, Object& canvas, TestbedDriver& driver, Object& helicopter) {
  const OnScreenSticks sticks = BuildOnScreenSticks(world, canvas);
  driver.TheMoveStick = sticks.move;
  driver.ThePlaneDirections = sticks.flight.planeDirections;
  driver.TheFlightStick = sticks.flight.flight;
  sticks.look->object().SetActive(false);  // the testbed camera follows by itself

  Object& engine = world.CreateObject("EngineSlider", &canvas);
  engine.AddComponent<RectTransform>().Place(Vec2(0.5f, 0), Vec2(420, 40), Vec2(0, 60));
  Slider& slider = engine.AddComponent<Slider>();
  // The lower end equals the -1 throttle the driver gives a parked aeroplane, and 0, the starting
  // value, is the middle of the travel.
  slider.SetRange(-1, 1);
  slider.SetValue(0);
  driver.TheEngineSlider = &slider;
  // The helicopter is wired straight to the sticks and the slider, whereas the aeroplane gets its
  // values through the driver each frame. Without this step the helicopter would get nothing from
  // them, since FeedTouchControls returns early for it.
  if (auto* heli = helicopter.GetComponent<HelicopterController>()) {
    WireFlightSticks(*heli, *sticks.flight.planeDirections);
    heli->EngineSlider = &slider;
  }

  // No Tab key on a phone: a button hands the controls on.
  Object& next = world.CreateObject("NextVehicleButton", &canvas);
  next.AddComponent<RectTransform>().Place(Vec2(1, 1), Vec2(220, 70), Vec2(-130, -55));
  // The listener is found by text, component name then method name, and must match what
  // TestbedDriver registers in Reflect. The compiler does not notice a mismatch.
  next.AddComponent<Button>().onClick.AddListener("TestbedDriver.Next", &driver.object());
  Object& caption = world.CreateObject("Caption", &next);
  caption.AddComponent<RectTransform>().Stretch();
  Text& text = caption.AddComponent<Text>();
  text.text = "Next vehicle";
  text.fontSize = 22;
  text.alignment = TextAnchor::MiddleCenter;
  text.color = Color::White();
}

void BuildTestbed(World& world) {
  // A centimetre below zero keeps the ground from sharing a plane with the runway's underside at y
  // = 0.
  BuildTestGround(world, 2000, Vec3(0, -0.01f, 0));
  BuildTestHills(world, Vec3(-420, 0, 0), 129, 4, 6);  // west of the vehicles
  BuildRunway(world);

  VehicleKitOptions car;
  car.name = "SportsCar";
  // Has to equal kDrivenLayer in the driver, which moves the selected vehicle to that layer and
  // the others to layer 10.
  car.drivenLayer = 11;
  VehicleKitOptions arcade;
  arcade.name = "ArcadeCar";
  VehicleKitOptions plane;
  plane.name = "Aeroplane";
  VehicleKitOptions heli;
  heli.name = "Helicopter";
  Object& sports = BuildTestCar(world, Vec3(-8, 1, 0), Quat::Identity(), car);
  Object& arcadeCar = BuildTestArcadeCar(world, Vec3(-16, 1, 0), Quat::Identity(), arcade);
  // Starts over the runway, 20 m in from its southern end at z = -100, with its origin 1.4 m above
  // the surface at y = 1.
  Object& aeroplane = BuildTestAeroplane(world, Vec3(0, 2.4f, -80), Quat::Identity(), plane);
  Object& helicopter = BuildTestHelicopter(world, Vec3(20, 1.5f, -10), Quat::Identity(), heli);

  Object& camera = world.CreateObject("MainCamera");
  camera.tag = "MainCamera";
  Camera& view = camera.AddComponent<Camera>();
  view.farClipPlane = 3000;
  view.backgroundColor = Color(0.55f, 0.72f, 0.92f, 1);
  // The rig gets no target here; the driver sets one when it hands over the first vehicle in
  // OnStart.
  camera.AddComponent<FollowCameraRig>();

  Object& driverObject = world.CreateObject("Testbed");
  driverObject.tag = "GameController";
  TestbedDriver& driver = driverObject.AddComponent<TestbedDriver>();
  // This order is the order of switching. Selected starts at 0, so the sports car is driven first
  // and the helicopter is followed by the sports car again.
  driver.Vehicles = {&sports, &arcadeCar, &aeroplane, &helicopter};
  driver.TheCamera = &camera;
  Object& canvas = BuildCanvas(world);
  driver.TheLabel = &BuildLabel(world, canvas);
  // Has to follow the filling of the driver and the canvas, as the controls are parented to the
  // one and stored in the other.
  if (world.device().type == DeviceType::Handheld)
    BuildTouchControls(world, canvas, driver, helicopter);
}

}  // namespace

WorldDefinition TestbedWorld() {
  return {"testbed",
          "hills, a runway and a car, an arcade car, an aeroplane and a helicopter to drive",
          {{"testbed", BuildTestbed}},
          0,
          0};
}

}  // namespace roam
