#pragma once

#include "platform/physics/collider.h"

namespace roam::platform {

// A box of `size` (full edge lengths, local space) around `center`.
class BoxCollider : public Collider {
  ROAM_COMPONENT(BoxCollider)
 public:
  ColliderSetting<Vec3> size{this, Vec3(1, 1, 1)};

  void Reflect(Reflector& reflector) override;
  void DescribeShape(detail::ShapeDesc& desc) const override;
};

}  // namespace roam::platform
