/*
 * Turns a place, a size and a look into one object whose collider and drawn mesh share the same
 * box.
 */
#include "worlds/demo/demo_blocks.h"

#include "platform/controllers/vehicle_kits.h"
#include "platform/physics/box_collider.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/world.h"

namespace roam::demo {

using namespace roam::platform;

Object& PlaceBlock(World& world, Object* parent, std::string name, const BlockPlace& place,
                   Vec3 size, const BlockLook& look) {
  Object& block = world.CreateObject(std::move(name), parent);
  block.transform.SetPositionAndRotation(place.position, place.rotation);
  BoxCollider& box = block.AddComponent<BoxCollider>();
  box.size = size;
  // The offset goes to collider and mesh alike, or they would part: height 10, centre y 5 and
  // origin y 2 span 2 to 12.
  box.center = place.boxCentre;
  box.material.name = look.material;
  block.AddComponent<MeshFilter>().SetMesh(MakeBoxMesh(size, place.boxCentre));
  MeshRenderer& renderer = block.AddComponent<MeshRenderer>();
  renderer.material.name = look.material;
  renderer.material.color = look.color;
  return block;
}

}  // namespace roam::demo
