/*
 * Turns the box's full edge lengths into the half extents of a shape description, dropping their
 * signs: a size of (-2, 1, 4) gives (1, 0.5, 2).
 */
#include "platform/physics/box_collider.h"

#include <cmath>

#include "platform/physics/detail/shape_desc.h"
#include "platform/scene/reflection.h"

namespace roam::platform {

void BoxCollider::Reflect(Reflector& reflector) {
  Collider::Reflect(reflector);
  size.Reflect(reflector, "size");
}

void BoxCollider::DescribeShape(detail::ShapeDesc& desc) const {
  desc.kind = detail::ShapeDesc::Kind::Box;
  desc.halfExtents = Vec3(std::fabs(size->x), std::fabs(size->y), std::fabs(size->z)) * 0.5f;
}

}  // namespace roam::platform
