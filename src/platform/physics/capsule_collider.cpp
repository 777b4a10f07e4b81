#include "platform/physics/capsule_collider.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/detail/shape_spec.h"
#include "platform/scene/reflection.h"

namespace roam::platform {

void CapsuleCollider::Reflect(Reflector& reflector) {
  Collider::Reflect(reflector);
  reflector.Field("radius", radius);
  reflector.Field("height", height);
  reflector.Field("direction", direction);
}

void CapsuleCollider::DescribeShape(detail::ShapeSpec& spec) const {
  spec.kind = detail::ShapeSpec::Kind::Capsule;
  spec.radius = std::fabs(radius);
  spec.height = std::max(std::fabs(height), 2 * spec.radius);
  spec.direction = std::clamp(direction, 0, 2);
}

}  // namespace roam::platform
