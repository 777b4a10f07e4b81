#include "worlds/demo/demo_pickups.h"

#include <array>
#include <string>

#include "platform/scene/world.h"
#include "progression/coin.h"
#include "worlds/demo/demo_layout.h"
#include "worlds/demo/demo_terrain.h"

namespace roam::demo {

using namespace roam::platform;

namespace {

// Coins float this high above what they stand over, in reach of a walker and of a car.
constexpr float kCoinHeight = 1;

struct CoinPlace {
  float x, z;
  float above;  // over the ground there, beyond kCoinHeight (a coin in the air to jump for)
};

constexpr std::array<CoinPlace, 9> kCoins{{
    // Round the ring road, in the middle of the road
    {kRingWest, -100, 0},
    {kRingWest, 0, 0},
    {-80, kRingNorth, 0},
    {0, kRingNorth, 0},
    {kRingEast, 0, 0},
    // Along the runway, past the aeroplane's take-off run
    {kRunwayCentre.x, 100, 0},
    // Over the high ramp's landing ground, for a jump
    {kRampHigh.x, kRampHigh.z + 35, 3},
    // On the beach
    {205, -60, 0},
    {205, 60, 0},
}};

float GroundUnder(float x, float z) {
  // Coins stand over roads or bare ground; every road is flat at road height.
  const float terrain = TerrainHeight(x, z);
  return terrain == kGroundHeight ? kRoadHeight : terrain;
}

}  // namespace

void BuildPickups(World& world) {
  BuildCoin(world, kDemoCoin).name = "DemoCoin";
  for (std::size_t i = 0; i < kCoins.size(); ++i) {
    const CoinPlace& c = kCoins[i];
    BuildCoin(world, Vec3(c.x, GroundUnder(c.x, c.z) + kCoinHeight + c.above, c.z)).name =
        "Coin" + std::to_string(i + 1);
  }
}

}  // namespace roam::demo
