#include "worlds/demo/demo_vehicles.h"

#include "platform/scene/world.h"

namespace roam::demo {

using namespace roam::platform;

void BuildVehicles(World& world) {
  world.CreateObject("gameScenario");
}

}  // namespace roam::demo
