#include "worlds/demo/demo_stunts.h"

#include <cmath>

#include "platform/math/mathf.h"
#include "platform/scene/world.h"
#include "worlds/demo/demo_blocks.h"
#include "worlds/demo/demo_layout.h"

namespace roam::demo {

using namespace roam::platform;

namespace {

constexpr BlockLook kRampLook{Color(0.80f, 0.55f, 0.20f), "Wood"};
constexpr BlockLook kWallLook{Color(0.70f, 0.25f, 0.20f), "Concrete"};
constexpr float kRampThickness = 0.5f;

// A ramp `length` long rising to `height` toward +z: a tilted slab whose top edge starts on
// the ground at `foot` (its lower end) and whose body is buried below the ground behind it.
void PlaceRamp(World& world, const char* name, Vec3 foot, float length, float height, float width) {
  const float pitch = std::asin(height / length);
  // Tilted back by `pitch`, the slab's top face runs from the object's origin up to
  // (0, height, length·cos(pitch)); the box hangs below that face.
  PlaceBlock(world, nullptr, name,
             {foot, Quat::Euler(-pitch * kRad2Deg, 0, 0), Vec3(0, -kRampThickness / 2, length / 2)},
             Vec3(width, kRampThickness, length), kRampLook);
}

}  // namespace

void BuildStunts(World& world) {
  PlaceRamp(world, "RampLow", kRampLow, 8, 1.2f, 6);
  PlaceRamp(world, "RampHigh", kRampHigh, 14, 3.5f, 8);
  // Facing −z, its face at the wall's origin; wider than the road so nothing slips past.
  constexpr Vec3 kWallSize(20, 4, 2);
  PlaceBlock(world, nullptr, "DemoWall",
             {kDemoWall, Quat::Identity(), Vec3(0, kWallSize.y / 2, kWallSize.z / 2)}, kWallSize,
             kWallLook);
}

}  // namespace roam::demo
