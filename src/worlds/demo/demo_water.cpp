/*
 * Puts the sea surface and one floating hull into the scene. The sea object has no mesh of its
 * own: its EndlessWaterSquare is given the boat to follow and the function that makes one blank
 * square. The hull is a rigid body with a box collider, and its BoatPhysics is handed a child
 * object with an empty mesh filter for the part under water.
 */
#include "worlds/demo/demo_water.h"

#include "platform/controllers/vehicle_kits.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/world.h"
#include "water/boat_physics.h"
#include "water/endless_water_square.h"
#include "worlds/demo/demo_layout.h"

namespace roam::demo {

using namespace roam::platform;

namespace {

constexpr Color kSeaColour(0.12f, 0.36f, 0.62f, 0.85f);

Object& BuildSeaSquare(World& world) {
  Object& square = world.CreateObject("WaterSquare");
  square.SetLayer(kWaterLayer);
  // No mesh is set here, so a new square shows nothing until its filter is filled.
  square.AddComponent<MeshFilter>();
  MeshRenderer& look = square.AddComponent<MeshRenderer>();
  look.material.name = "Sea";
  look.material.color = kSeaColour;
  look.castShadows = false;
  return square;
}

void BuildSea(World& world) {
  Object& sea = world.CreateObject("EndlessSea");
  sea.SetLayer(kWaterLayer);
  auto& water = sea.AddComponent<EndlessWaterSquare>();
  water.boatObj = world.Find("DemoBoat");
  water.waterSqrObj = BuildSeaSquare;
}

void BuildHullBoat(World& world) {
  // A 2.4 m × 1 m × 4 m box hull of 3 t floats about 0.3 m deep; it is put there at rest.
  const Vec3 size(2.4f, 1, 4);
  Object& hull = world.CreateObject("DemoHullBoat");
  hull.transform.SetPosition(kDemoHullBoat);
  auto mesh = MakeBoxMesh(size);
  hull.AddComponent<MeshFilter>().SetMesh(mesh);
  hull.AddComponent<MeshRenderer>().material.color = Color(0.85f, 0.85f, 0.8f);
  hull.AddComponent<BoxCollider>().size = size;
  RigidBody& body = hull.AddComponent<RigidBody>();
  // Weight sets the draught: 3000 kg over a 2.4 m × 4 m base in water of 1000 kg/m³ gives 3000 /
  // 9600, about 0.31 m.
  body.mass = 3000;
  body.drag = 0.5f;  // the water's drag, which settles its bobbing
  body.angularDrag = 2;

  Object& shown = world.CreateObject("UnderWater", &hull);
  // At the hull's own origin, so points in hull coordinates fall in the same place on both
  // objects.
  shown.transform.SetLocalPosition({});
  shown.AddComponent<MeshFilter>();
  shown.AddComponent<MeshRenderer>().material.color = Color(0.45f, 0.2f, 0.15f);

  BoatPhysics& boat = hull.AddComponent<BoatPhysics>();
  boat.underWaterObj = &shown;
  boat.COG = Vec3(0, -0.2f, 0);  // low, so it rights itself
}

}  // namespace

void BuildWater(World& world) {
  BuildSea(world);
  BuildHullBoat(world);
}

}  // namespace roam::demo
