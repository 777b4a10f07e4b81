/*
 * Describes a sphere to the physics and lists its radius after the base collider's settings.
 */
#include "platform/physics/sphere_collider.h"

#include <cmath>

#include "platform/physics/detail/shape_desc.h"
#include "platform/scene/reflection.h"

namespace roam::platform {

void SphereCollider::Reflect(Reflector& reflector) {
  Collider::Reflect(reflector);
  radius.Reflect(reflector, "radius");
}

void SphereCollider::DescribeShape(detail::ShapeDesc& desc) const {
  desc.kind = detail::ShapeDesc::Kind::Sphere;
  // A negative radius counts by its size, so -0.5 gives 0.5.
  desc.radius = std::fabs(radius);
}

}  // namespace roam::platform
