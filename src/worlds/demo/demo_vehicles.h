#pragma once

namespace roam::platform {
class World;
}

namespace roam::demo {

// What the vehicles need in the world: the "gameScenario" object, which holds the
// motorbikes' shared control record once the bikes exist.
void BuildVehicles(platform::World& world);

}  // namespace roam::demo
