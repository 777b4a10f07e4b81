/*
 * Builds one floating crate by adding a body and buoyancy behaviour to an ordinary block.
 */
#include "worlds/demo/demo_flotsam.h"

#include "platform/physics/rigid_body.h"
#include "platform/scene/world.h"
#include "vehicles/floatable.h"
#include "worlds/demo/demo_blocks.h"
#include "worlds/demo/demo_layout.h"

namespace roam::demo {

using namespace roam::platform;

void BuildFlotsam(World& world) {
  // Centred at y = -0.4 with half-height 0.6, it spans -1.0 to 0.2 around sea level 0.
  Object& crate = PlaceBlock(world, nullptr, "DemoCrate", {kDemoCrate, Quat::Identity(), {}},
                             Vec3(1.2f, 1.2f, 1.2f), {Color(0.55f, 0.38f, 0.2f), "Wood"});
  RigidBody& body = crate.AddComponent<RigidBody>();
  body.mass = 80;
  body.drag = 5;  // water-logged wood: it barely drifts when nudged
  crate.AddComponent<Floatable>();
}

}  // namespace roam::demo
