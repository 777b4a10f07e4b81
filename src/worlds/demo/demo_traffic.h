#pragma once

namespace roam::platform {
class World;
}

namespace roam::demo {

// Traffic on the ring road: a spawner in the middle of each side ("DemoSpawner" on the
// east side) sends traffic cars clockwise on the inner lane and anticlockwise on the outer
// one, and police cars once the island holds its fill of cars. The limit counts the
// vehicles parked on the island too, so this is built after every one of them.
void BuildTraffic(platform::World& world);

}  // namespace roam::demo
