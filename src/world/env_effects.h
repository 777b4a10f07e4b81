#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam {

class Player;

// The underwater overlay, on the object tagged "GameController": shown while the player
// drives a car (car physics controller, not an aeroplane) below sea level.
class EnvEffects : public platform::Component {
  ROAM_COMPONENT(EnvEffects)
 public:
  platform::Ref<platform::Object> WaterEffects;

  void OnStart() override;
  void OnFrame() override;
  void Reflect(platform::Reflector& reflector) override;

 private:
  platform::Ref<Player> TheP;
};

}  // namespace roam
