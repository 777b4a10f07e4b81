#include "combat/weapon_manager.h"

#include "characters/player.h"
#include "core/game_manager.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"

namespace roam {

using namespace roam::platform;

void WeaponManager::OnFrame() {
  const Player* player = object().GetComponent<Player>();
  if (!player) return;
  const Input& input = world().input();
  if (!player->InVehicle) {
    // Tested in order, so with several held the highest slot wins.
    const char* keys[] = {"0", "1", "2"};
    for (int slot = 0; slot < 3; ++slot) {
      if (input.GetKey(keys[slot])) WhichWeapon = slot;
    }
  }
  const GameManager* manager = player->TheManager.Get();
  IsShooting = manager && manager->IsAndroid ? manager->AndroidShoot : input.GetButton("Fire1");
}

void WeaponManager::Reflect(Reflector& r) {
  r.Field("WhichWeapon", WhichWeapon);
  r.Field("prevWeapon", prevWeapon);
  r.Field("IsShooting", IsShooting);
  r.Field("MaxWeapons", MaxWeapons);
}

}  // namespace roam
