#pragma once

#include "platform/scenario/world_catalog.h"

namespace roam {

// A driving testbed: hills, a runway and one vehicle of each controller kind (a car on
// the car physics controller, an arcade car, an aeroplane and a helicopter), driven from
// the keyboard one at a time.
platform::WorldDefinition TestbedWorld();

}  // namespace roam
