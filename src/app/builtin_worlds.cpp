/*
 * Hands the catalogue the world definitions that commands later look up by name, so registration
 * has to run before the first lookup; the empty world's single scene is built here, the others
 * come ready-made.
 */
#include "app/builtin_worlds.h"

#include "platform/physics/plane_collider.h"
#include "platform/scenario/world_catalog.h"
#include "worlds/demo/demo_world.h"
#include "worlds/ride/ride_world.h"
#include "worlds/testbed/testbed_world.h"

namespace roam {

using namespace roam::platform;

namespace {

void BuildEmptyWorld(World& world) {
  Object& ground = world.CreateObject("Ground");
  ground.AddComponent<PlaneCollider>();
}

}  // namespace

void RegisterBuiltInWorlds() {
  WorldCatalog::Add({"empty", "flat ground and nothing else", {{"empty", BuildEmptyWorld}}, 0, 0});
  WorldCatalog::Add(TestbedWorld());
  WorldCatalog::Add(DemoWorld());
  WorldCatalog::Add(RideWorld());
}

}  // namespace roam
