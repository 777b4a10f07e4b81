#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam {

class Player;

// Marks something the player's companion should shoot once the player comes within
// `MinDist`: a prop with health left, or an NPC standing with health left. A companion
// busy with another target keeps it; a target that dies, falls or is left behind is
// released.
class ShootMe : public platform::Component {
  ROAM_COMPONENT(ShootMe)
 public:
  platform::Ref<Player> TheP;
  float MinDist = 10;
  float Dist = 0;  // to the player, last frame

  void OnStart() override;
  void OnFrame() override;
  void Reflect(platform::Reflector& reflector) override;

 private:
  bool Alive() const;
};

}  // namespace roam
