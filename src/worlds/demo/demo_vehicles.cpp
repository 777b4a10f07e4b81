#include "worlds/demo/demo_vehicles.h"

#include <array>
#include <string>

#include "platform/scene/world.h"
#include "vehicles/safe_positions.h"
#include "vehicles/vehicle_prefabs.h"
#include "worlds/demo/demo_layout.h"

namespace roam::demo {

using namespace roam::platform;

namespace {

using VehiclePrefab = Object& (*)(World&, const std::string&, Vec3, Quat);

struct Parking {
  const char* name;
  VehiclePrefab build;
  Vec3 position;
};

const std::array<Parking, 8> kParked{{
    {"DemoCar", BuildPhysicsCar, kDemoCar},
    {"DemoArcadeCar", BuildArcadeCar, kDemoArcadeCar},
    {"DemoCustomCar", BuildCustomCar, kDemoCustomCar},
    {"DemoCarController", BuildControllerCar, kDemoCarController},
    {"DemoPlane", BuildAeroplane, kDemoPlane},
    {"DemoHeli", BuildHelicopter, kDemoHeli},
    {"DemoBoat", BuildBoat, kDemoBoat},
    {"DemoSeaplane", BuildSeaplane, kDemoSeaplane},
}};

}  // namespace

void BuildVehicles(World& world) {
  for (const Parking& p : kParked) {
    Object& vehicle = p.build(world, p.name, p.position, Quat::Identity());
    // Sunk before it has stood anywhere else, a vehicle goes back to its parking place, not
    // to the origin: the seaplane, afloat, records no pose of its own until it has flown.
    if (auto* safe = vehicle.GetComponent<SafePositions>()) safe->LastGoodPos = p.position;
  }
}

}  // namespace roam::demo
