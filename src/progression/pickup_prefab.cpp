/*
 * Assembles the shared body of a pickup, leaving tag and behaviour to the caller, as BuildCoin
 * does.
 */
#include "progression/pickup_prefab.h"

#include "platform/controllers/vehicle_kits.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/world.h"
#include "world/rotate.h"

namespace roam {

using namespace roam::platform;

Object& BuildSpinningPickup(World& world, std::string name, Object* parent, Vec3 position,
                            float radius, Vec3 size, Color color) {
  Object& pickup = world.CreateObject(std::move(name), parent);
  pickup.transform.SetPosition(position);
  SphereCollider& trigger = pickup.AddComponent<SphereCollider>();
  // A trigger reports touches without blocking whatever drives or walks through it.
  trigger.isTrigger = true;
  // Independent of the box: a coin's 0.8 radius reaches past its 0.5 half-width, so it is
  // collected slightly before contact.
  trigger.radius = radius;
  pickup.AddComponent<MeshFilter>().SetMesh(MakeBoxMesh(size));
  pickup.AddComponent<MeshRenderer>().material.color = color;
  Rotate& spin = pickup.AddComponent<Rotate>();
  spin.Dir = Vec3(0, 1, 0);
  spin.Speed = 90;
  return pickup;
}

}  // namespace roam
