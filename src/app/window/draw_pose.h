#pragma once

#include <glm/glm.hpp>

#include "platform/math/quat.h"
#include "platform/math/vec3.h"

namespace roam::platform {
class Object;
}

namespace roam {

// Column-major model matrix from a world pose and scale (our axes as they are; the camera
// matrices take care of OpenGL looking down −z).
glm::mat4 PoseMatrix(platform::Vec3 position, platform::Quat rotation,
                     platform::Vec3 scale = platform::Vec3::One());

// Where to draw a thing posed at `world` that belongs to `object`: where it is, unless the
// object or one of its parents carries a rigid body with interpolation on. Then the whole
// body and what hangs from it are drawn at the body's pose `alpha` of the way between its
// last two physics steps, so 50 Hz physics moves smoothly on a 60 or 144 Hz screen.
glm::mat4 DrawMatrix(const platform::Object& object, const glm::mat4& world, float alpha);

}  // namespace roam
