#include "worlds/demo/demo_map.h"

#include <string>

#include "platform/controllers/vehicle_kits.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/world.h"
#include "progression/auto_shop.h"
#include "vehicles/grapple_detect.h"
#include "vehicles/trailer.h"
#include "vehicles/vehicle_manager_old.h"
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
constexpr float kMinimapSide = 220, kMinimapRight = 130, kMinimapTop = 150;

// A flat, bright square seen from above.
Object& Icon(World& world, const std::string& name, Object* parent, Vec3 size, Color color) {
  Object& icon = world.CreateObject(name, parent);
  icon.SetLayer(kMapIconLayer);
  icon.transform.SetLocalScale(size);
  icon.AddComponent<MeshFilter>().SetMesh(MakeBoxMesh(Vec3::One()));
  MeshRenderer& look = icon.AddComponent<MeshRenderer>();
  look.material.color = color;
  look.castShadows = false;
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
  const Device& device = world.device();
  const float w = static_cast<float>(device.screenWidth);
  const float h = static_cast<float>(device.screenHeight);
  small.rect = Rect{(w - kMinimapRight - kMinimapSide / 2) / w,
                    (h - kMinimapTop - kMinimapSide / 2) / h, kMinimapSide / w, kMinimapSide / h};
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
