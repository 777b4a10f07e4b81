#pragma once

#include "platform/scenario/world_catalog.h"

namespace roam {

// The demo world, "demo": the loading screen (build index 0), then the island the game is
// played on (build index 1; see docs/world.md for its landmarks).
platform::WorldDefinition DemoWorld();

namespace demo {

// Builds the island scene. Each area of the world builds in its own file, in this order:
// navigation settings, terrain and sea, roads and routes, buildings, stunts, the screen
// interface, characters, vehicles, pickups.
void BuildDemoWorld(platform::World& world);

}  // namespace demo

}  // namespace roam
