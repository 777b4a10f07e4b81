#include "platform/physics/capsule_collider.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/detail/shape_desc.h"
#include "platform/scene/reflection.h"

namespace roam::platform {

void CapsuleCollider::Reflect(Reflector& reflector) {
  Collider::Reflect(reflector);
  reflector.Field("radius", radius);
  reflector.Field("height", height);
  reflector.Field("direction", direction);
}

void CapsuleCollider::DescribeShape(detail::ShapeDesc& desc) const {
  desc.kind = detail::ShapeDesc::Kind::Capsule;
  desc.radius = std::fabs(radius);
  desc.height = std::max(std::fabs(height), 2 * desc.radius);
  desc.direction = std::clamp(direction, 0, 2);
}

}  // namespace roam::platform
