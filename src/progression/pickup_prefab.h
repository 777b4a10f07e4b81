#pragma once

#include <string>

#include "platform/math/vec3.h"
#include "platform/render/color.h"

namespace roam::platform {
class Object;
class World;
}  // namespace roam::platform

namespace roam {

// A pickup's body: a flat box of `size` and `color` turning about the vertical at 90
// degrees a second over a sphere trigger of `radius`, standing at `position`.
platform::Object& BuildSpinningPickup(platform::World& world, std::string name,
                                      platform::Object* parent, platform::Vec3 position,
                                      float radius, platform::Vec3 size, platform::Color color);

}  // namespace roam
