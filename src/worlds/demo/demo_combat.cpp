#include "worlds/demo/demo_combat.h"

#include "combat/combat_prefabs.h"
#include "combat/shoot_me.h"
#include "core/game_manager.h"
#include "platform/scene/world.h"
#include "worlds/demo/demo_layout.h"

namespace roam::demo {

using namespace roam::platform;

void BuildCombat(World& world) {
  BuildBulletPool(world);
  // The island's guns take their rounds from the pool, so a long burst makes nothing new.
  if (Object* controller = world.FindWithTag("GameController")) {
    if (auto* manager = controller->GetComponent<GameManager>()) manager->UsePool = true;
  }
  Object& bomb = BuildBomb(world, "DemoBomb");
  bomb.transform.SetPosition(kDemoBomb);
  // The companion opens fire on the barrel once the player comes near it.
  bomb.AddComponent<ShootMe>();
  Object& canon = BuildCanon(world, "DemoCanon");
  canon.transform.SetPositionAndRotation(kDemoCanon, Quat::Euler(0, 90, 0));
}

}  // namespace roam::demo
