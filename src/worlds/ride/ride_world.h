#pragma once

#include "platform/scenario/world_catalog.h"

namespace roam {

// A small world for one ride: the player on a flat plain beside a parked sports car
// ("RideCar", on the car physics controller, facing +z), a coin on the way ahead
// ("RideCoin", 40 m up the road) and a wall across the road ("RideWall", 150 m on).
platform::WorldDefinition RideWorld();

}  // namespace roam
