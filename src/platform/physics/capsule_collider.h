#pragma once

#include "platform/physics/collider.h"

namespace roam::platform {

// A capsule around `center`: `height` is the full length including both caps (never less
// than two radii), along local axis `direction` (0 = x, 1 = y, 2 = z).
class CapsuleCollider : public Collider {
  ROAM_COMPONENT(CapsuleCollider)
 public:
  ColliderSetting<float> radius{this, 0.5f};
  ColliderSetting<float> height{this, 2.0f};
  ColliderSetting<int> direction{this, 1};

  void Reflect(Reflector& reflector) override;
  void DescribeShape(detail::ShapeDesc& desc) const override;
};

}  // namespace roam::platform
