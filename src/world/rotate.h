#pragma once

#include "platform/math/vec3.h"
#include "platform/scene/component.h"

namespace roam {

// Spins a prop (a coin, a fan) about its own axes: Dir × Speed degrees per second.
class Rotate : public platform::Component {
  ROAM_COMPONENT(Rotate)
 public:
  platform::Vec3 Dir;
  float Speed = 0;

  void OnFrame() override;
  void Reflect(platform::Reflector& reflector) override;
};

}  // namespace roam
