/*
 * Adds a game controller, guns and NPCs to the character world for the combat tests. The helpers
 * look objects up afresh on each call and dereference the result unchecked, so the object or
 * component asked for must exist.
 */
#pragma once

#include "../characters/character_fixture.h"
#include "characters/model_npc.h"
#include "characters/npc.h"
#include "combat/bullet.h"
#include "combat/combat_prefabs.h"
#include "combat/gun_manager.h"
#include "combat/weapon_manager.h"
#include "core/game_controller.h"
#include "core/game_manager.h"

namespace roam::testing {

// The player on flat ground with the game controller, and helpers for guns and NPCs.
class CombatWorld : public CharacterWorld {
 protected:
  void SetUp() override {
    // Built first, so the controller is already in the world when the base class sets up the
    // player.
    BuildGameController(world);
    CharacterWorld::SetUp();
  }
  GameManager& Manager() {
    return *world.FindWithTag("GameController")->GetComponent<GameManager>();
  }
  WeaponManager& Weapons(platform::Object& who) { return *who.GetComponent<WeaponManager>(); }
  // The slot indexes Guns directly and must hold a gun; the tests use 1 for the pistol.
  GunManager& Gun(const CharacterModel& of, int slot) {
    return *of.Guns[slot]->GetComponent<GunManager>();
  }
  // An NPC standing at `at`, facing `euler`.
  NPC& AddNPC(platform::Vec3 at, platform::Vec3 euler = platform::Vec3::Zero()) {
    platform::Object& root = BuildNPCCharacter(world);
    root.transform.SetPosition(at);
    root.transform.SetEulerAngles(euler);
    return *root.GetComponent<NPC>();
  }
  CharacterModel& ModelOf(const NPC& npc) {
    return *npc.object().GetComponentInChildren<ModelNPC>(true);
  }
  int RoundsAlive() { return static_cast<int>(world.FindComponents<Bullet>().size()); }
};

}  // namespace roam::testing
