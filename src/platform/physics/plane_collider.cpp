#include "platform/physics/plane_collider.h"

#include "platform/physics/detail/shape_spec.h"

namespace roam::platform {

void PlaneCollider::DescribeShape(detail::ShapeSpec& spec) const {
  spec.kind = detail::ShapeSpec::Kind::Plane;
  spec.alwaysStatic = true;
}

}  // namespace roam::platform
