#pragma once

#include "platform/math/vec3.h"

namespace roam::platform {

// A half-line from an origin along a unit direction (as cameras give for screen points).
struct Ray {
  Vec3 origin;
  Vec3 direction = Vec3::Forward();

  constexpr Ray() = default;
  Ray(Vec3 origin_, Vec3 direction_) : origin(origin_), direction(direction_.Normalized()) {}
  constexpr Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace roam::platform
