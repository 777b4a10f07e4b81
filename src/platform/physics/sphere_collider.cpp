#include "platform/physics/sphere_collider.h"

#include <cmath>

#include "platform/physics/detail/shape_spec.h"
#include "platform/scene/reflection.h"

namespace roam::platform {

void SphereCollider::Reflect(Reflector& reflector) {
  Collider::Reflect(reflector);
  reflector.Field("radius", radius);
}

void SphereCollider::DescribeShape(detail::ShapeSpec& spec) const {
  spec.kind = detail::ShapeSpec::Kind::Sphere;
  spec.radius = std::fabs(radius);
}

}  // namespace roam::platform
