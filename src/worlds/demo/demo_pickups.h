#pragma once

namespace roam::platform {
class World;
}

namespace roam::demo {

// Coins (tagged "Coin", 1000 each): "DemoCoin" on the main road, and more along the
// ring road, on the ramps' landing ground and by the beach.
void BuildPickups(platform::World& world);

}  // namespace roam::demo
