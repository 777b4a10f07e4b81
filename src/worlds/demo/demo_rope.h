#pragma once

namespace roam::platform {
class World;
}

namespace roam::demo {

// The grappling rope: the hook ("GrappleHook", at the origin, unturned, so the rope's force
// points stay where they are) with its anchor, aiming ray and drawn rope; and three targets
// east of the main road: "GrapplePost", a post to swing on, "GrappleCrateHeavy" (3000 kg)
// and "GrappleCrateLight" (500 kg), loose crates to pull.
void BuildRope(platform::World& world);

}  // namespace roam::demo
