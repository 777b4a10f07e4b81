#pragma once

#include "platform/scene/component.h"

namespace roam::platform {
class Collider;
}

namespace roam {

// A body of water as a trigger volume: every physics step a floating object (Floatable)
// stays inside, it is kept counted as in the water.
class Water : public platform::Component {
  ROAM_COMPONENT(Water)
 public:
  void OnTriggerStay(platform::Collider& other) override;
};

}  // namespace roam
