/*
 * Finds a sensor's character by searching up its parents, and casts the single masked ray whose
 * result the probe sensors store.
 */
#include "characters/probe_ray.h"

#include "characters/npc.h"
#include "characters/player.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/world.h"

namespace roam {

using namespace roam::platform;

Character* ProbeOwner(const Object& sensor) {
  if (Player* player = sensor.GetComponentInParent<Player>()) return player;
  return sensor.GetComponentInParent<NPC>();
}

bool CastProbe(World& world, Vec3 origin, Vec3 direction, float length, Vec3& hitPoint) {
  RaycastHit hit;
  if (!PhysicsWorld::Of(world).Raycast(origin, direction, hit, length,
                                       static_cast<std::uint32_t>(kProbeLayerMask))) {
    return false;
  }
  // The player counts as a miss even with a wall behind, and hitPoint then keeps the caller's
  // previous value.
  if (hit.collider && hit.collider->object().CompareTag("Player")) return false;
  hitPoint = hit.point;
  return true;
}

}  // namespace roam
