#include "characters/model_npc.h"

#include "characters/npc.h"
#include "combat/weapon_manager.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"

namespace roam {

using namespace roam::platform;

Character* ModelNPC::Owner() const {
  return TheP.Get();
}

Character* ModelNPC::BindOwner() {
  TheP = object().GetComponentInParent<NPC>();
  return TheP.Get();
}

void ModelNPC::OnFrame() {
  const NPC* npc = TheP.Get();
  if (!npc) {
    world().Remove(object());
    return;
  }
  // Shooting from a seat, the upper body turns to the target.
  if (npc->IsVehicleShoot && npc->InVehicle) FaceTo(Spine.Get(), npc->ShootTarget.Get());
  // NPCs raise their guns while they fire; their layers stay as the controller has them.
  const int slot = ShowSelectedGun(*npc);
  if (slot != 0) {
    const auto* weapons = npc->object().GetComponent<WeaponManager>();
    SetAnimationBool("Aim", weapons && weapons->IsShooting);
  }
  AnimationParameters(*npc);
  const bool animated = RagdollControl(*npc);
  if (!animated && Hips) {
    const Vec3 hips = Hips->transform.Position();
    if (hips.y < kLostHeight) Hips->transform.SetPosition(Vec3(hips.x, kRescueHeight, hips.z));
  }
  Reloading(*npc);
  ColliderManagement(animated);
  LayerStep(*npc);
}

// A fighter turns its head and upper body to what it fights.
void ModelNPC::LookUpright(const Character& c) {
  const NPC& npc = static_cast<const NPC&>(c);
  if (!npc.IsAttacking) {
    FaceHeadTo(LookTarget.Get());
    return;
  }
  FaceHeadTo(npc.ShootTarget.Get());
  FaceTo(Spine.Get(), npc.ShootTarget.Get());
}

void ModelNPC::Reflect(Reflector& r) {
  CharacterModel::Reflect(r);
  r.Field("TheP", TheP);
  r.Field("Spine", Spine);
}

}  // namespace roam
