#pragma once

#include <string>

#include "platform/math/quat.h"
#include "platform/math/vec3.h"
#include "platform/render/color.h"

namespace roam::platform {
class Object;
class World;
}  // namespace roam::platform

namespace roam::demo {

// How a static block looks and feels: its colour, and the physics material a wheel or foot
// reads from it ("Asphalt", "Grass", "Sand"...).
struct BlockLook {
  platform::Color color;
  const char* material = "Default";
};

// Where a block stands: its object's origin and turn, and the box's centre in the object's
// own axes (zero: the box is centred on the origin).
struct BlockPlace {
  platform::Vec3 position;
  platform::Quat rotation = platform::Quat::Identity();
  platform::Vec3 boxCentre;
};

// A solid, static, drawn box of full size `size`: everything built of boxes on the island
// (roads, buildings, the runway, ramps, the wall) is one of these.
platform::Object& PlaceBlock(platform::World& world, platform::Object* parent, std::string name,
                             const BlockPlace& place, platform::Vec3 size, const BlockLook& look);

}  // namespace roam::demo
