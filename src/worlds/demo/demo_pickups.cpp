#include "worlds/demo/demo_pickups.h"

#include <array>
#include <string>

#include "platform/controllers/vehicle_kits.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/world.h"
#include "progression/coin.h"
#include "world/distance_optimisation.h"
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

// A coin group: a row of coins along x either side of its centre, which shows only near
// the player; farther off, the tall marker in the gap in the middle stands in for it.
constexpr std::array<float, 4> kGroupCoinOffsets{-24, -12, 12, 24};
constexpr float kMarkerHeight = 12;

void BuildCoinGroup(World& world, const char* name, Vec3 centre) {
  Object& group = world.CreateObject(name);
  group.transform.SetPosition(centre);
  DistanceOptimisation& switcher = group.AddComponent<DistanceOptimisation>();
  switcher.IsCoins = true;

  Object& coins = world.CreateObject(std::string(name) + "Coins", &group);
  for (std::size_t i = 0; i < kGroupCoinOffsets.size(); ++i) {
    Object& coin = BuildCoin(world, centre + Vec3(kGroupCoinOffsets[i], 0, 0));
    coin.name = std::string(name) + "Coin" + std::to_string(i);
    coin.transform.SetParent(&coins);
  }
  switcher.TheCoins = &coins;

  Object& marker = world.CreateObject(std::string(name) + "Show", &group);
  marker.transform.SetLocalPosition(Vec3(0, kMarkerHeight / 2, 0));
  marker.AddComponent<MeshFilter>().sharedMesh = MakeBoxMesh(Vec3(0.6f, kMarkerHeight, 0.6f));
  marker.AddComponent<MeshRenderer>().material.color = Color(1.0f, 0.8f, 0.1f);
  marker.SetActive(false);
  switcher.CoinShow = &marker;
}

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
  BuildCoinGroup(world, "CoinGroupSouth", kCoinGroupSouth);
  BuildCoinGroup(world, "CoinGroupTown", kCoinGroupTown);
}

}  // namespace roam::demo
