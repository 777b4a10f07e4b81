/*
 * Turns the capsule's settings into a shape description, dropping signs and holding the axis index
 * to 0..2.
 */
#include "platform/physics/capsule_collider.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/detail/shape_desc.h"
#include "platform/scene/reflection.h"

namespace roam::platform {

void CapsuleCollider::Reflect(Reflector& reflector) {
  Collider::Reflect(reflector);
  radius.Reflect(reflector, "radius");
  height.Reflect(reflector, "height");
  direction.Reflect(reflector, "direction");
}

void CapsuleCollider::DescribeShape(detail::ShapeDesc& desc) const {
  desc.kind = detail::ShapeDesc::Kind::Capsule;
  desc.radius = std::fabs(radius);
  // Needs the radius already made positive: -0.5 with a height of 0.6 gives 1, room for just the
  // two caps.
  desc.height = std::max(std::fabs(height), 2 * desc.radius);
  desc.direction = std::clamp(direction.Get(), 0, 2);
}

}  // namespace roam::platform
