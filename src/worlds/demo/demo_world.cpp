#include "worlds/demo/demo_world.h"

#include "core/loading_scene.h"
#include "platform/navigation/navigation_system.h"
#include "worlds/demo/demo_activation.h"
#include "worlds/demo/demo_bike.h"
#include "worlds/demo/demo_buildings.h"
#include "worlds/demo/demo_challenges.h"
#include "worlds/demo/demo_characters.h"
#include "worlds/demo/demo_combat.h"
#include "worlds/demo/demo_economy.h"
#include "worlds/demo/demo_flotsam.h"
#include "worlds/demo/demo_interface.h"
#include "worlds/demo/demo_layout.h"
#include "worlds/demo/demo_map.h"
#include "worlds/demo/demo_missions.h"
#include "worlds/demo/demo_people.h"
#include "worlds/demo/demo_pickups.h"
#include "worlds/demo/demo_recovery.h"
#include "worlds/demo/demo_roads.h"
#include "worlds/demo/demo_rope.h"
#include "worlds/demo/demo_scenery.h"
#include "worlds/demo/demo_shop.h"
#include "worlds/demo/demo_stunts.h"
#include "worlds/demo/demo_terrain.h"
#include "worlds/demo/demo_traffic.h"
#include "worlds/demo/demo_vehicles.h"
#include "worlds/demo/demo_water.h"

namespace roam {

using namespace roam::platform;

namespace demo {

namespace {

// The walkable mesh covers the ring road, the town inside it and the airfield: where people
// walk and traffic drives. The hills, the beach and the seabed stay out of it, which keeps
// its build quick, as do cells of half a metre (paths keep half a metre off walls).
void ConfigureNavigation(World& world) {
  NavigationSystem& navigation = world.GetService<NavigationSystem>();
  navigation.SetLayerMask(~(1u << kWaterLayer));
  NavMeshBuildSettings& settings = navigation.BuildSettings();
  settings = NavMeshBuildSettings{};
  settings.cellSize = 0.5f;
  settings.limitArea = true;
  settings.areaMin = Vec3(kRingWest - 20, 0, kRingSouth - 20);
  settings.areaMax = Vec3(kRunwayCentre.x + kRunwayWidth, 0, kRingNorth + 20);
}

}  // namespace

void BuildDemoWorld(World& world) {
  ConfigureNavigation(world);
  BuildTerrain(world);
  BuildRoads(world);
  BuildBuildings(world);
  BuildStunts(world);
  BuildInterface(world);
  BuildCharacters(world);
  BuildPeople(world);
  BuildCombat(world);
  BuildVehicles(world);
  BuildBike(world);
  BuildWater(world);
  BuildRecovery(world);
  BuildPickups(world);
  BuildEconomy(world);
  BuildShop(world);
  BuildMissions(world);
  BuildFlotsam(world);
  BuildChallenges(world);
  BuildMap(world);
  BuildShopMapTags(world);
  BuildRope(world);
  BuildScenery(world);
  BuildActivation(world);
  // Last: the traffic limit counts every vehicle on the island.
  BuildTraffic(world);
}

}  // namespace demo

WorldDefinition DemoWorld() {
  // The game opens on the loading screen, which brings in the island.
  constexpr int kLoading = 0, kIsland = 1;
  return {"demo",
          "the island: a town, roads, an airfield, hills, a beach and the open sea",
          {{"loading", [](World& world) { BuildLoadingScene(world, kIsland); }},
           {"demo", demo::BuildDemoWorld}},
          kLoading,
          kIsland};
}

}  // namespace roam
