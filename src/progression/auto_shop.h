#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam {

class MapIcon;

// A repair shop: its trigger volume (a child) heals the vehicles that drive in (the
// vehicle's own pickup handling does that), `PickUpPos` is where the tow service delivers
// the player's vehicle and `SafePoint` where a sunk vehicle comes back. It has no frame
// step: the world's once-a-second refresh calls UpdateManually.
class AutoShop : public platform::Component {
  ROAM_COMPONENT(AutoShop)
 public:
  float Dist = 0;  // m from the player at the last refresh
  platform::Ref<platform::Object> SafePoint;
  platform::Ref<platform::Object> PickUpPos;
  platform::Ref<MapIcon> TheIcon;  // registered by the icon itself

  void UpdateManually();

  void OnStart() override;
  void Reflect(platform::Reflector& reflector) override;

 private:
  platform::Ref<platform::Object> TheP;
};

}  // namespace roam
