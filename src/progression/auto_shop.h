#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam {

class MapIcon;
class Player;

// A repair shop: its trigger volume (a child) heals the vehicles that drive in (the
// vehicle's own pickup handling does that), `PickUpPos` is where the tow service delivers
// the player's vehicle and `SafePoint` where a sunk vehicle comes back. It has no frame
// step: the world's once-a-second refresh calls UpdateManually, which hands the player's
// vehicle (and the trailer it tows) the SafePoint of the nearest shop.
class AutoShop : public platform::Component {
  ROAM_COMPONENT(AutoShop)
 public:
  float Dist = 0;  // m from the player at the last refresh
  platform::Ref<platform::Object> SafePoint;
  platform::Ref<platform::Object> PickUpPos;
  platform::Ref<MapIcon> TheIcon;  // registered by the icon itself

  // Measures the distance to the player and takes over the player's vehicle's recovery
  // point when this shop is nearer than the one it holds (a tie keeps the held one).
  void UpdateManually();

  void OnStart() override;
  void Reflect(platform::Reflector& reflector) override;

 private:
  platform::Ref<platform::Object> TheP;
  platform::Ref<Player> player_;  // whose vehicle takes the recovery point
};

}  // namespace roam
