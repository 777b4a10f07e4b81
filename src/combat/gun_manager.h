#pragma once

#include "platform/scene/component.h"

namespace roam {

// A gun in a character model's hand: its clip and spare clips, and the reload it asks its
// model for (the model refills it once the reload time has passed). A gun only runs while
// its slot is out.
class GunManager : public platform::Component {
  ROAM_COMPONENT(GunManager)
 public:
  int ClipSize = 9;
  int Bullets = 0;  // a full clip at start
  int Mag = 3;      // spare clips (only the player's guns count them)
  float ReloadTime = 3;

  void OnStart() override;
  void OnFrame() override;
  void Reflect(platform::Reflector& reflector) override;
};

}  // namespace roam
