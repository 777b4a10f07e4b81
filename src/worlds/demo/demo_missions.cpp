#include "worlds/demo/demo_missions.h"

#include <array>
#include <string>
#include <vector>

#include "platform/scene/world.h"
#include "vehicles/shipment.h"
#include "vehicles/trailer.h"
#include "vehicles/trailer_prefabs.h"
#include "worlds/demo/demo_layout.h"

namespace roam::demo {

using namespace roam::platform;

namespace {

// Pick-up and delivery points on open ground beside the roads; the first of each pick-up
// list is where its trailer waits when the world starts.
constexpr std::array<Vec3, 4> kLumberYards{{
    kDemoTrailer,
    {-180, kGroundHeight, -60},  // west of the ring road
    {30, kGroundHeight, 185},    // north of the north road
    {160, kGroundHeight, 200},   // beside the runway's north end
}};
constexpr std::array<Vec3, 3> kPetrolFactories{{
    kDemoPetrolTrailer,
    {-120, kGroundHeight, 190},  // north of the north road
    {-180, kGroundHeight, 60},   // west of the ring road
}};

// Petrol goes to the repair shops, onto their pads.
constexpr std::array<Vec3, 2> kPetrolDrops{{kAutoShopA, kAutoShopB}};

// On the island the default 500 m would leave almost no destination to choose from.
constexpr float kMinTransportDist = 200;

std::vector<Ref<Object>> Places(World& world, Object& parent, const std::string& name,
                                const Vec3* first, std::size_t count) {
  std::vector<Ref<Object>> places;
  for (std::size_t i = 0; i < count; ++i) {
    Object& place = world.CreateObject(name + std::to_string(i), &parent);
    // Where a trailer's hitch rides over the ground there.
    place.transform.SetPosition(first[i] + Vec3(0, kTrailerHitchHeight, 0));
    places.push_back(&place);
  }
  return places;
}

Trailer& CargoTrailer(World& world, const char* name, const Ref<Object>& pickup,
                      const Ref<Object>& destination, TrailerCargo cargo) {
  Trailer& trailer =
      *BuildTrailer(world, name, pickup->transform.Position(), {}, cargo).GetComponent<Trailer>();
  trailer.MinTransportDist = kMinTransportDist;
  trailer.CurrentTarget = destination;
  return trailer;
}

}  // namespace

void BuildMissions(World& world) {
  Object* controller = world.FindWithTag("GameController");
  if (!controller) return;
  Shipment& shipment = controller->AddComponent<Shipment>();
  Object& places = world.CreateObject("CargoPlaces");
  shipment.LumberLocations =
      Places(world, places, "LumberYard", kLumberYards.data(), kLumberYards.size());
  shipment.PetrolFactoryLocs =
      Places(world, places, "PetrolFactory", kPetrolFactories.data(), kPetrolFactories.size());
  shipment.AutoShopLocs =
      Places(world, places, "PetrolDrop", kPetrolDrops.data(), kPetrolDrops.size());

  CargoTrailer(world, "DemoTrailer", shipment.LumberLocations[0], shipment.LumberLocations[2],
               TrailerCargo::Lumber);
  CargoTrailer(world, "DemoPetrolTrailer", shipment.PetrolFactoryLocs[0], shipment.AutoShopLocs[1],
               TrailerCargo::Petrol);
}

}  // namespace roam::demo
