#pragma once

#include "platform/physics/collider.h"

namespace roam::platform {

// An infinite ground plane through the object's origin (plus `center`), facing the
// object's up axis; everything below it counts as solid. Always static.
class PlaneCollider : public Collider {
  ROAM_COMPONENT(PlaneCollider)
 public:
  void DescribeShape(detail::ShapeDesc& desc) const override;
};

}  // namespace roam::platform
