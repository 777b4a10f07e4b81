#pragma once

#include "platform/physics/collider.h"

namespace roam::platform {

// A sphere around `center`; the radius scales with the object's largest scale axis.
class SphereCollider : public Collider {
  ROAM_COMPONENT(SphereCollider)
 public:
  ColliderSetting<float> radius{this, 0.5f};

  void Reflect(Reflector& reflector) override;
  void DescribeShape(detail::ShapeDesc& desc) const override;
};

}  // namespace roam::platform
