#pragma once

namespace roam::platform {
class World;
}

namespace roam::demo {

// The asphalt: the main road up to the crash wall, the ring road around the town and the
// town street across it, the runway, the helipad and the car park; and the waypoint
// routes that traffic drives and pedestrians walk (objects whose children, in order, are
// the waypoints).
void BuildRoads(platform::World& world);

}  // namespace roam::demo
