/*
 * Each marked object measures its own distance to the player every frame and competes for the
 * companion's single target slot, which goes to the first one to find it empty.
 */
#include "combat/shoot_me.h"

#include "characters/npc.h"
#include "characters/player.h"
#include "combat/health.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"

namespace roam {

using namespace roam::platform;

void ShootMe::OnStart() {
  if (Object* player = world().FindWithTag("Player")) TheP = player->GetComponent<Player>();
}

// A prop with no health left still falls through to the NPC test, which also fails while the NPC
// is a ragdoll.
bool ShootMe::Alive() const {
  if (const auto* health = object().GetComponent<Health>(); health && health->TheHealth > 0) {
    return true;
  }
  const auto* npc = object().GetComponent<NPC>();
  return npc && npc->Health > 0 && !npc->IsRagdoll;
}

void ShootMe::OnFrame() {
  if (!TheP) return;
  Dist = Distance(transform().Position(), TheP->transform().Position());
  NPC* companion = TheP->TheCompanion.Get();
  if (!companion) return;
  if (Dist < MinDist && Alive()) {
    if (!companion->ShootTarget) companion->ShootTarget = &object();
  } else if (companion->ShootTarget.Get() == &object()) {
    // Clears the slot only if it holds this object, so a distant marker cannot cancel another's
    // target.
    companion->ShootTarget.Reset();
  }
}

void ShootMe::Reflect(Reflector& r) {
  r.Field("TheP", TheP);
  r.Field("MinDist", MinDist);
  r.Field("Dist", Dist);
}

}  // namespace roam
