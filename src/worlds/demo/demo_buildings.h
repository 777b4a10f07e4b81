#pragma once

namespace roam::platform {
class World;
}

namespace roam::demo {

// The town: blocks of buildings (tagged "Building") either side of the town street and
// along the north road, inside the ring.
void BuildBuildings(platform::World& world);

}  // namespace roam::demo
