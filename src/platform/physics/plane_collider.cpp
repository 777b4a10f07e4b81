/*
 * Fills the shape description with the plane kind and marks it always static.
 */
#include "platform/physics/plane_collider.h"

#include "platform/physics/detail/shape_desc.h"

namespace roam::platform {

void PlaneCollider::DescribeShape(detail::ShapeDesc& desc) const {
  desc.kind = detail::ShapeDesc::Kind::Plane;
  desc.alwaysStatic = true;
}

}  // namespace roam::platform
