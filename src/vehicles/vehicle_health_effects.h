#pragma once

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam {

// Damage smoke and fire that grow worse as the vehicle above loses health: at most one of
// the three effects shows, effect 0 below 80 % health, effect 1 below 50 %, effect 2
// below 20 % (and at negative health).
class VehicleHealthEffects : public platform::Component {
  ROAM_COMPONENT(VehicleHealthEffects)
 public:
  std::vector<platform::Ref<platform::Object>> TheEffects;
  float HealthRatio = 1;  // the vehicle's health over its full health, last frame

  void OnFrame() override;
  void Reflect(platform::Reflector& reflector) override;
};

}  // namespace roam
