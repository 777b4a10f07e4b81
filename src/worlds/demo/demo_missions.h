#pragma once

namespace roam::platform {
class World;
}

namespace roam::demo {

// Cargo delivery: the places lumber and petrol are picked up and delivered (the Shipment
// on the game controller), and the two cargo trailers "DemoTrailer" (lumber) and
// "DemoPetrolTrailer" (petrol), each waiting at its first pick-up point with its first
// destination set.
void BuildMissions(platform::World& world);

}  // namespace roam::demo
