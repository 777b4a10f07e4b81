#pragma once

namespace roam::platform {
class World;
}

namespace roam::demo {

// Coins (tagged "Coin", 1000 each): "DemoCoin" on the main road, and more along the
// ring road, on the ramps' landing ground and by the beach; and two coin groups,
// "CoinGroupSouth" and "CoinGroupTown", each a row of coins (its child <name>Coins) that
// shows within 100 m of the player (its `DistanceOptimisation`) and a tall marker
// (<name>Show) that stands in for it out to 200 m.
void BuildPickups(platform::World& world);

}  // namespace roam::demo
