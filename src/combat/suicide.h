#pragma once

#include "platform/scene/component.h"

namespace roam {

// Removes its object `DeathTime` seconds after it starts: for short-lived things such as
// a cannon's shots.
class Suicide : public platform::Component {
  ROAM_COMPONENT(Suicide)
 public:
  float DeathTime = 2;

  void OnStart() override;
  void Reflect(platform::Reflector& reflector) override;
};

}  // namespace roam
