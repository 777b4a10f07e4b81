/*
 * Creates the control object and the motorbike without linking them here; the bike's place comes
 * solely from kDemoBike, 0.4 m above the road surface.
 */
#include "worlds/demo/demo_bike.h"

#include "platform/scene/world.h"
#include "vehicles/control_hub.h"
#include "vehicles/keyboard_controls.h"
#include "vehicles/vehicle_prefabs.h"
#include "worlds/demo/demo_layout.h"

namespace roam::demo {

using namespace roam::platform;

void BuildBike(World& world) {
  Object& scenario = world.CreateObject("gameScenario");
  scenario.AddComponent<controlHub>();
  scenario.AddComponent<keyboardControls>();
  BuildMotorbike(world, "DemoBike", kDemoBike);
}

}  // namespace roam::demo
