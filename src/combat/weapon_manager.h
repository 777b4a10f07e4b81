#pragma once

#include "platform/scene/component.h"

namespace roam {

class Player;

// The weapon selector every character carries: which gun slot is out (0 bare hands, 1 and
// 2 the guns, indexing its model's `Guns`) and whether the trigger is held. On the
// player's object it reads the keys "0", "1" and "2" (on foot) and the fire input; for
// NPCs their behaviour writes both. A held trigger fires the gun that is out, unless its
// owner lies as a ragdoll or is getting up.
class WeaponManager : public platform::Component {
  ROAM_COMPONENT(WeaponManager)
 public:
  int WhichWeapon = 0;
  int prevWeapon = 0;  // the slot put away while riding a vehicle
  bool IsShooting = false;
  int MaxWeapons = 3;  // selectable slots, 0 included

  void OnFrame() override;
  void Reflect(platform::Reflector& reflector) override;

 private:
  void PlayerControls(const Player& player);
};

}  // namespace roam
