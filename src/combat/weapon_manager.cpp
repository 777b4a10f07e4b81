/*
 * Each frame the player's input is turned into a slot and a trigger state first, then the shared
 * firing path acts on them, so a key press counts in the same frame. Holding the trigger calls the
 * gun every frame, and the gun's own timer spaces the shots.
 */
#include "combat/weapon_manager.h"

#include "characters/npc.h"
#include "characters/player.h"
#include "combat/gun_manager.h"
#include "core/game_manager.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"

namespace roam {

using namespace roam::platform;

void WeaponManager::OnFrame() {
  const Player* player = object().GetComponent<Player>();
  if (player) PlayerControls(*player);
  if (!IsShooting || WhichWeapon == 0) return;
  const Character* owner = player;
  if (!owner) owner = object().GetComponent<NPC>();
  if (!owner || owner->IsRagdoll || owner->WasRagdolled || !owner->TheModel) return;
  // Only the selected gun is active under the model.
  if (auto* gun = owner->TheModel->GetComponentInChildren<GunManager>()) gun->Shoot();
}

void WeaponManager::PlayerControls(const Player& player) {
  const Input& input = world().input();
  // In a vehicle the slot keys are ignored, but the trigger is still read below.
  if (!player.InVehicle) {
    // Tested in order, so with several held the highest slot wins.
    const char* keys[] = {"0", "1", "2"};
    for (int slot = 0; slot < 3; ++slot) {
      if (input.GetKey(keys[slot])) WhichWeapon = slot;
    }
  }
  const GameManager* manager = player.TheManager.Get();
  // The player's trigger is overwritten every frame, so a value set elsewhere lasts only until
  // this line.
  IsShooting = manager && manager->IsAndroid ? manager->AndroidShoot : input.GetButton("Fire1");
}

void WeaponManager::Reflect(Reflector& r) {
  r.Field("WhichWeapon", WhichWeapon);
  r.Field("prevWeapon", prevWeapon);
  r.Field("IsShooting", IsShooting);
  r.Field("MaxWeapons", MaxWeapons);
}

}  // namespace roam
