#pragma once

namespace roam::platform {
class World;
}

namespace roam::demo {

// The grappling rope: the hook ("GrappleHook", at the origin, unturned, so the rope's force
// points stay where they are) with its anchor, aiming ray and rope (a link held to the world
// at the anchor, a link the rope's length from it tied to a swinging vehicle, and the line
// drawn between them); and three targets east of the main road: "GrapplePost", a post to
// swing on, "GrappleCrateHeavy" (3000 kg) and "GrappleCrateLight" (500 kg), loose crates to
// pull.
void BuildRope(platform::World& world);

}  // namespace roam::demo
