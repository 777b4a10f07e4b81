#include "platform/physics/box_collider.h"

#include <cmath>

#include "platform/physics/detail/shape_spec.h"
#include "platform/scene/reflection.h"

namespace roam::platform {

void BoxCollider::Reflect(Reflector& reflector) {
  Collider::Reflect(reflector);
  reflector.Field("size", size);
}

void BoxCollider::DescribeShape(detail::ShapeSpec& spec) const {
  spec.kind = detail::ShapeSpec::Kind::Box;
  spec.halfExtents = Vec3(std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)) * 0.5f;
}

}  // namespace roam::platform
