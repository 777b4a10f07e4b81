#include "worlds/demo/demo_vehicles.h"

#include <array>
#include <string>

#include "platform/scene/world.h"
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
  for (const Parking& p : kParked) p.build(world, p.name, p.position, Quat::Identity());
}

}  // namespace roam::demo
