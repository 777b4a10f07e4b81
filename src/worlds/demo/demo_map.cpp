#include "worlds/demo/demo_map.h"

#include <optional>
#include <string>

#include "core/game_manager.h"
#include "platform/controllers/vehicle_kits.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_layout.h"
#include "progression/auto_shop.h"
#include "progression/challenge.h"
#include "vehicles/grapple_detect.h"
#include "vehicles/trailer.h"
#include "vehicles/vehicle_manager_old.h"
#include "world/location_pointer.h"
#include "world/map_cam.h"
#include "world/map_icon.h"

namespace roam::demo {

using namespace roam::platform;

namespace {

// Only the map cameras draw this layer.
constexpr int kMapIconLayer = 12;
constexpr float kIconHeight = 60;  // icons float above everything they stand for
// The minimap panel: 220 px square, its centre 130 px from the right edge and 150 px from
// the top.

// A shape that nothing collides with.
Object& Look(World& world, const std::string& name, Object* parent, Vec3 size, Vec3 at,
             Color color) {
  Object& part = world.CreateObject(name, parent);
  part.transform.SetLocalPosition(at);
  part.AddComponent<MeshFilter>().SetMesh(MakeBoxMesh(size));
  MeshRenderer& look = part.AddComponent<MeshRenderer>();
  look.material.color = color;
  look.castShadows = false;
  return part;
}

// A flat, bright square seen from above.
Object& Icon(World& world, const std::string& name, Object* parent, Vec3 size, Color color) {
  Object& icon = Look(world, name, parent, Vec3::One(), Vec3(), color);
  icon.SetLayer(kMapIconLayer);
  icon.transform.SetLocalScale(size);
  return icon;
}

Camera& MapCamera(World& world, const char* name, Object& rig, float size, float far) {
  Object& object = world.CreateObject(name, &rig);
  object.transform.SetLocalEulerAngles(Vec3(90, 0, 0));  // straight down
  Camera& camera = object.AddComponent<Camera>();
  camera.orthographic = true;
  camera.orthographicSize = size;
  camera.farClipPlane = far;
  camera.clearFlags = CameraClearFlags::SolidColor;
  camera.backgroundColor = Color(0.12f, 0.36f, 0.62f, 1);
  return camera;
}

// An icon over every thing that carries a `Tracked`.
template <class Tracked>
void BuildIcons(World& world, Color color) {
  for (Tracked* component : world.FindComponents<Tracked>()) {
    Object& tracked = component->object();
    Object& holder = world.CreateObject(tracked.name + "MapIcon", &tracked);
    MapIcon& icon = holder.AddComponent<MapIcon>();
    icon.TheP = &tracked;
    icon.ArrowPos = Vec3(0, kIconHeight, 0);
    icon.Arrow = &Icon(world, tracked.name + "Icon", &holder, Vec3(6, 0.5f, 6), color);
    icon.Arrow->transform.SetPosition(tracked.transform.Position() + icon.ArrowPos);
  }
}

// The arrow over the player, the beacon on the waypoint's ground and, high on the beacon
// where it reads from afar, the distance label.
void BuildPointer(World& world, Object& player, MapCam& map) {
  const Color arrowColour(0.3f, 1, 0.4f, 1);
  Object& arrow = world.CreateObject("WaypointArrow");
  LocationPointer& pointer = arrow.AddComponent<LocationPointer>();
  Object& parts = world.CreateObject("ArrowParts", &arrow);
  Look(world, "Shaft", &parts, Vec3(0.3f, 0.3f, 1.2f), Vec3(0, 0, -0.2f), arrowColour);
  Look(world, "Head", &parts, Vec3(0.9f, 0.3f, 0.6f), Vec3(0, 0, 0.6f), arrowColour);
  pointer.TargetPlayer = &player;
  pointer.VisibleParts = &parts;
  pointer.Offset = Vec3(0, 2.5f, 0);
  pointer.PlayerOffset = Vec3(0, -1, 0);  // just over the head of a walker
  pointer.MapCamera = &map;

  Object& beacon = world.CreateObject("WaypointBeacon", &arrow);
  Look(world, "Light", &beacon, Vec3(1, 60, 1), Vec3(0, 30, 0), Color(0.3f, 1, 0.4f, 0.5f));
  pointer.TargetLocation = &beacon;
  Object& label = world.CreateObject("DistanceShow", &beacon);
  label.transform.SetLocalPosition(Vec3(0, 64, 0));
  label.transform.SetLocalScale(Vec3(0.05f, 0.05f, 0.05f));  // 400 units: 20 m wide
  label.AddComponent<Canvas>().renderMode = CanvasRenderMode::WorldSpace;
  label.AddComponent<RectTransform>().sizeDelta = Vec2(400, 100);
  Object& text = world.CreateObject("DistanceText", &label);
  text.AddComponent<RectTransform>().Stretch();
  Text& distance = text.AddComponent<Text>();
  distance.fontSize = 80;
  distance.alignment = TextAnchor::MiddleCenter;
  distance.color = Color(0.3f, 1, 0.4f, 1);
  pointer.DistanceShow = &label;
}

}  // namespace

void BuildMap(World& world) {
  Object* player = world.FindWithTag("Player");
  if (!player) return;
  if (Camera* main = Camera::Main(world)) main->cullingMask &= ~(1 << kMapIconLayer);

  Object& rig = world.CreateObject("MapRig");
  MapCam& map = rig.AddComponent<MapCam>();
  map.TheP = player;
  map.ArrowPos = Vec3(0, kIconHeight, 0);

  Camera& small = MapCamera(world, "SmallMapCam", rig, 60, 400);
  // The minimap draws into its panel of the screen interface, so it sits with the map
  // button at every screen size.
  const Object* controller = world.FindWithTag("GameController");
  const GameManager* manager = controller ? controller->GetComponent<GameManager>() : nullptr;
  const auto panel =
      manager && manager->SmallMapHud ? ScreenRectOf(*manager->SmallMapHud) : std::optional<Rect>();
  if (panel) {
    const Device& device = world.device();
    const float w = static_cast<float>(device.screenWidth);
    const float h = static_cast<float>(device.screenHeight);
    small.rect = Rect{panel->x / w, panel->y / h, panel->width / w, panel->height / h};
  }
  small.depth = 1;
  map.SmallMapCam = &small;

  Camera& full = MapCamera(world, "FullMapCam", rig, 250, 2000);
  full.depth = 2;
  map.FullMapCam = &full;

  map.Arrow = &Icon(world, "PlayerMapIcon", &rig, Vec3(5, 8, 0.5f), Color(0.9f, 0.1f, 0.1f, 1));
  map.LocationPointer =
      &Icon(world, "WaypointMarker", &rig, Vec3(4, 4, 4), Color(0.2f, 0.9f, 0.3f, 1));
  map.RayCast = &world.CreateObject("MarkerRay", &rig);

  BuildIcons<VehicleManagerOld>(world, Color(0.95f, 0.75f, 0.1f, 1));
  BuildIcons<AutoShop>(world, Color(0.2f, 0.5f, 1, 1));
  BuildIcons<Trailer>(world, Color(0.8f, 0.4f, 0.9f, 1));
  BuildIcons<Challenge>(world, Color(1, 0.55f, 0.1f, 1));
  BuildPointer(world, *player, map);

  // The land, the sea, the roads and the town take the full map's taps.
  for (const char* ground : {"Island", "Beach", "Sea", "Seabed", "Roads", "Town"}) {
    Object* root = world.Find(ground);
    if (!root) continue;
    for (Collider* collider : root->GetComponentsInChildren<Collider>(true)) {
      Object& tappable = collider->object();
      if (!tappable.GetComponent<GrappleDetect>()) tappable.AddComponent<GrappleDetect>();
    }
  }
}

}  // namespace roam::demo
