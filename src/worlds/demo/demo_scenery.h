#pragma once

namespace roam::platform {
class World;
}

namespace roam::demo {

// Groves of trees about the island, drawn only (nothing collides with them). "Scenery"
// carries the `EnvOptimisation` that shows each grove only within the player's
// "ObjectDistance" setting.
void BuildScenery(platform::World& world);

}  // namespace roam::demo
