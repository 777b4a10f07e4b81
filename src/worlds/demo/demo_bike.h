#pragma once

namespace roam::platform {
class World;
}

namespace roam::demo {

// The motorbike "DemoBike" parked on the main road, and "gameScenario" with the bikes'
// shared controls (controlHub) and the component that fills them from the touch buttons or
// the keys (keyboardControls), made before the bike so it writes first in every frame.
void BuildBike(platform::World& world);

}  // namespace roam::demo
