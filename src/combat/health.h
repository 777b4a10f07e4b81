#pragma once

#include "platform/math/vec3.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam::platform {
class Slider;
}

namespace roam {

// A destructible target (the explosive props tagged "Bomb"): rounds lower its health, its
// bar shows what is left, and once it is gone its wreck appears above it. The target
// itself stays; the wreck's own look covers it.
class Health : public platform::Component {
  ROAM_COMPONENT(Health)
 public:
  float TheHealth = 100;
  platform::Ref<platform::Slider> HealthSlider;
  platform::Vec3 Offset{0, 5, 0};  // the wreck's place from this object
  platform::Ref<platform::Object> DeadObjs;

  void OnStart() override;
  void OnFrame() override;
  void Reflect(platform::Reflector& reflector) override;

 private:
  float MaxHealth = 100;
};

}  // namespace roam
