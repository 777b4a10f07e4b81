#pragma once

namespace roam::platform {
class World;
}

namespace roam::demo {

// The island's ground height at (x, z), as the terrain's height fields hold it between
// their samples' grid lines: flat land, western hills, the beach and the seabed.
float TerrainHeight(float x, float z);

// The island (a grass height field and, to the east, a sand one for the beach), the sea
// (trigger volumes tagged "Water", each a `Water`, whose top is sea level 0, drawn as a
// blue surface) and
// the seabed beyond the island's grid.
void BuildTerrain(platform::World& world);

}  // namespace roam::demo
