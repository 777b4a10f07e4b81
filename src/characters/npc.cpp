#include "characters/npc.h"

#include "combat/bullet.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"

namespace roam {

using namespace roam::platform;

// The walking core alone: the NPC's own behaviour (its despawn test before these steps,
// its steering and fighting after them, its facing on foot) wraps around it.
void NPC::OnFrame() {
  InputStep(HoldHips());
  StateStep();
}

// The hips' body is free only while the body is a ragdoll; an animated model keeps it
// held, so it never drops out of the walking body. Hips lost below the world bring the
// character back up and end its ragdoll, and its get-up timer waits for that frame.
bool NPC::HoldHips() {
  Object* hips = Hips();
  if (!hips) return true;
  auto* body = hips->GetComponent<RigidBody>();
  if (hips->transform.Position().y > kLostHeight) {
    if (body) body->isKinematic = !(IsRagdoll || IsDead);
    return true;
  }
  const Vec3 p = transform().Position();
  transform().SetPosition(Vec3(p.x, 5, p.z));
  if (body) body->isKinematic = true;
  IsRagdoll = false;
  return false;
}

void NPC::ReadMovementInput() {
  V = 1;
}

void NPC::OnImpact(const Collision& collision, float otherSpeed) {
  // A round hurts through its own hit rule.
  if (collision.object &&
      (collision.object->GetComponent<NPC>() || collision.object->GetComponent<Bullet>())) {
    return;
  }
  IsRagdoll = true;
  Health -= kImpactDamage * otherSpeed;
}

void NPC::Reflect(Reflector& r) {
  Character::Reflect(r);
  r.Field("EnterVehicle", EnterVehicle);
  r.Field("ExitVehicle", ExitVehicle);
  r.Field("AICar", AICar);
  r.Field("PrevCar", PrevCar);
  r.Field("ShouldReturnToVehicle", ShouldReturnToVehicle);
  r.Field("AtDoor", AtDoor);
  r.Field("IsVehicleShoot", IsVehicleShoot);
  r.Field("WhichWeaponAttack", WhichWeaponAttack);
  r.Field("IsCompanion", IsCompanion);
  r.Field("ShootTarget", ShootTarget);
}

}  // namespace roam
