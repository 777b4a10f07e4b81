#include "worlds/demo/demo_buildings.h"

#include <array>
#include <string>

#include "platform/scene/world.h"
#include "worlds/demo/demo_blocks.h"
#include "worlds/demo/demo_layout.h"

namespace roam::demo {

using namespace roam::platform;

namespace {

// A building's footprint centre (x, z) and its width (x), height and depth (z), metres.
struct Footprint {
  float x, z, width, height, depth;
};

constexpr std::array<Footprint, 17> kTown{{
    // South of the town street
    {-135, 12, 22, 10, 30},
    {-105, 14, 24, 16, 26},
    {-75, 12, 20, 8, 30},
    {-45, 14, 26, 22, 26},
    {-15, 12, 18, 12, 30},
    {20, 14, 24, 9, 26},
    {44, 14, 12, 14, 26},
    // North of it
    {-135, 72, 24, 14, 30},
    {-100, 74, 26, 26, 30},
    {-65, 72, 22, 11, 30},
    {-30, 76, 28, 34, 34},
    {5, 72, 22, 12, 30},
    {38, 74, 22, 18, 30},
    // Along the north road
    {-130, 128, 30, 8, 30},
    {-80, 126, 30, 12, 26},
    {-20, 128, 40, 10, 30},
    {35, 126, 26, 7, 26},
}};

constexpr std::array<Color, 4> kWalls{{
    Color(0.78f, 0.72f, 0.62f),
    Color(0.64f, 0.66f, 0.70f),
    Color(0.72f, 0.52f, 0.44f),
    Color(0.85f, 0.84f, 0.80f),
}};

}  // namespace

void BuildBuildings(World& world) {
  Object& town = world.CreateObject("Town");
  for (std::size_t i = 0; i < kTown.size(); ++i) {
    const Footprint& f = kTown[i];
    // Each building stands on the ground, its origin at the middle of its floor.
    Object& building =
        PlaceBlock(world, &town, "Building" + std::to_string(i),
                   {Vec3(f.x, kGroundHeight, f.z), Quat::Identity(), Vec3(0, f.height / 2, 0)},
                   Vec3(f.width, f.height, f.depth), {kWalls[i % kWalls.size()], "Concrete"});
    building.tag = "Building";
  }
}

}  // namespace roam::demo
