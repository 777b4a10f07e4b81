#include "combat/gun_manager.h"

#include "characters/character.h"
#include "characters/model.h"
#include "characters/model_npc.h"
#include "characters/npc.h"
#include "characters/the_cam.h"
#include "combat/bullet.h"
#include "combat/object_pool_script.h"
#include "core/game_manager.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/reflection.h"

namespace roam {

using namespace roam::platform;

void GunManager::OnStart() {
  Bullets = ClipSize;
  if (Object* controller = world().FindWithTag("GameController")) {
    TheManager = controller->GetComponent<GameManager>();
  }
  if (Object* pool = world().FindWithTag("BulletPool")) {
    objectPoolScript = pool->GetComponent<ObjectPoolScript>();
  }
}

// An empty clip, or the reload key, empties the clip and asks the model for a reload
// (keeping a timer already running). The player's guns need a spare clip for it; NPCs'
// never run dry.
void GunManager::OnFrame() {
  CharacterModel* model = object().GetComponentInParent<Model>();
  const bool players = model != nullptr;
  if (!model) model = object().GetComponentInParent<ModelNPC>();
  Character* character = model ? model->Owner() : nullptr;
  if (!character) return;
  if ((!players || Mag > 0) && (Bullets <= 0 || character->PlayerReload)) {
    Bullets = 0;
    if (!model->ShouldReload) {
      model->ReloadTimestamp = static_cast<float>(world().Time()) + ReloadTime;
    }
    model->ShouldReload = true;
    character->PlayerReload = false;
  } else {
    model->ShouldReload = false;
  }
}

void GunManager::Shoot() {
  // The timer moves on with the shot, so a second call in the same frame finds it closed.
  if (!(world().Time() > Timestamp) || Bullets <= 0) return;
  if (auto* animator = object().GetComponentInParent<Animator>()) animator->Play("Shoot", 0, 0);
  Aim();
  Timestamp = static_cast<float>(world().Time()) + FireRate;
  if (TheManager && TheManager->UsePool) {
    Fire();
  } else if (Bullet && Muzzle) {
    Launch(world().Spawn(Bullet, Muzzle->transform.Position(), Muzzle->transform.Rotation()));
  }
  if (GunSound) GunSound->Play();
  --Bullets;
}

namespace {

// The middle of what a target stands for: its solid shape's centre (a barrel's origin is
// at its foot, where a round from afar meets the ground first), else its origin.
Vec3 AimPoint(const Object& target) {
  for (const Collider* collider : target.GetComponents<Collider>()) {
    if (!collider->isTrigger) return target.transform.TransformPoint(collider->center);
  }
  return target.transform.Position();
}

}  // namespace

// The player fires where the camera aims; an NPC turns its muzzle to its target.
void GunManager::Aim() {
  if (object().GetComponentInParent<Model>()) {
    Object* rig = world().FindWithTag("MainCamera");
    const auto* cam = rig ? rig->GetComponent<TheCam>() : nullptr;
    if (cam && cam->TheMuzzle) Muzzle = cam->TheMuzzle;
    return;
  }
  const auto* model = object().GetComponentInParent<ModelNPC>();
  const NPC* npc = model ? model->TheP.Get() : nullptr;
  if (!npc || !npc->ShootTarget || !Muzzle) return;
  const Vec3 toTarget = AimPoint(*npc->ShootTarget) - Muzzle->transform.Position();
  if (toTarget.SqrMagnitude() > 0) Muzzle->transform.SetRotation(Quat::LookRotation(toTarget));
}

// The round the pool hands out is the one launched; one it had to add is launched too.
void GunManager::Fire() {
  Object* round = objectPoolScript ? objectPoolScript->GetPooledObject() : nullptr;
  if (!round || !Muzzle) return;
  if (auto* body = round->GetComponent<RigidBody>()) {
    // A heavy drag while it is moved keeps the last flight from carrying over.
    body->SetVelocity(Vec3::Zero());
    body->drag = 100;
  }
  round->SetActive(true);
  round->transform.SetPosition(Muzzle->transform.Position());
  round->transform.SetRotation(Muzzle->transform.Rotation());
  if (auto* bullet = round->GetComponent<roam::Bullet>()) bullet->ResetTimestamp();
  if (auto* body = round->GetComponent<RigidBody>()) body->drag = 0;
  Launch(*round);
}

// One physics step's worth of the force along the muzzle, and the gun's mark on the round.
void GunManager::Launch(Object& round) {
  if (auto* bullet = round.GetComponent<roam::Bullet>()) {
    bullet->Muzzle = &object();
    bullet->Damage = Damage;
  }
  if (auto* body = round.GetComponent<RigidBody>()) {
    body->AddForce(Muzzle->transform.Forward() * BulletForce);
  }
}

void GunManager::Reflect(Reflector& r) {
  r.Field("FireRate", FireRate);
  r.Field("GunSound", GunSound);
  r.Field("BulletForce", BulletForce);
  r.Field("Muzzle", Muzzle);
  r.Field("ClipSize", ClipSize);
  r.Field("Bullets", Bullets);
  r.Field("Mag", Mag);
  r.Field("ReloadTime", ReloadTime);
  r.Field("Damage", Damage);
  r.Field("TheManager", TheManager);
  r.Field("objectPoolScript", objectPoolScript);
  r.Call("Shoot", [this] { Shoot(); });
}

}  // namespace roam
