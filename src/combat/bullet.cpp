/*
 * Runs a round from launch to its single hit or its timeout. OnStart and ResetTimestamp set the
 * deadline and raise flying_, OnFrame checks that deadline, and both contact handlers act only
 * while flying_ is set. Timeout and hits alike end in Retire, which lowers the flag before the
 * object is switched off or removed.
 */
#include "combat/bullet.h"

#include "characters/npc.h"
#include "characters/player.h"
#include "combat/health.h"
#include "core/game_manager.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"

namespace roam {

using namespace roam::platform;

void Bullet::OnStart() {
  if (BulletTrail && Muzzle) BulletTrail->transform.SetPosition(Muzzle->transform.Position());
  ResetTimestamp();
  if (Object* controller = world().FindWithTag("GameController")) {
    TheManager = controller->GetComponent<GameManager>();
  }
}

// A reused round needs this call: Retire left flying_ false, so without it contacts would be
// ignored. Started at 12 s with SuicideTime 2, a round retires on the first frame past 14 s.
void Bullet::ResetTimestamp() {
  suicideTimestamp = static_cast<float>(world().Time()) + SuicideTime;
  flying_ = true;
}

void Bullet::OnFrame() {
  if (auto* body = object().GetComponent<RigidBody>()) body->SetAngularVelocity(Vec3::Zero());
  if (world().Time() > suicideTimestamp) {
    Retire();
    return;
  }
  if (BulletTrail) {
    const Vec3 at = BulletTrail->transform.Position();
    const Vec3 to = transform().Position();
    BulletTrail->transform.SetPosition(MoveTowards(at, to, MoveSpeed * world().DeltaTime()));
  }
}

void Bullet::Retire() {
  flying_ = false;
  // With no manager found the round is removed, as when nothing is pooled.
  if (TheManager && TheManager->UsePool) {
    object().SetActive(false);
  } else {
    world().Remove(object());
  }
}

void Bullet::OnCollisionBegin(const Collision& collision) {
  // A retired round may still hear the rest of its step's contacts: it hits once.
  if (!flying_) return;
  // The collider may sit on a child, so components are sought up through the parents, but the Bomb
  // tag must be on the collider's own object.
  Object& hit = collision.collider->object();
  if (hit.tag == "Bomb") {
    if (auto* health = hit.GetComponentInParent<Health>()) health->TheHealth -= Damage;
  }
  if (auto* npc = hit.GetComponentInParent<NPC>()) {
    npc->Health -= Damage;
    npc->IsRunning = true;
    if (TheManager) TheManager->WantedStars = 1;
  }
  if (auto* player = hit.GetComponentInParent<Player>()) player->Health -= Damage;
  Retire();
}

// A character's capsule is a trigger while it rides or lies as a ragdoll: a round through
// it knocks the character down. Other triggers let the round pass.
void Bullet::OnTriggerEnter(Collider& other) {
  if (!flying_) return;
  auto* npc = other.object().GetComponentInParent<NPC>();
  if (!npc) return;
  npc->IsRagdoll = true;
  npc->Health -= Damage;
  npc->IsRunning = true;
  Retire();
}

void Bullet::Reflect(Reflector& r) {
  r.Field("BulletTrail", BulletTrail);
  r.Field("Muzzle", Muzzle);
  r.Field("MoveSpeed", MoveSpeed);
  r.Field("Damage", Damage);
  r.Field("SuicideTime", SuicideTime);
  r.Field("TheManager", TheManager);
}

}  // namespace roam
