#include "characters/model.h"

#include "characters/player.h"
#include "characters/the_cam.h"
#include "combat/weapon_manager.h"
#include "platform/animation/animator.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"

namespace roam {

using namespace roam::platform;

Character* Model::Owner() const {
  return TheP.Get();
}

Character* Model::BindOwner() {
  TheP = object().GetComponentInParent<Player>();
  return TheP.Get();
}

void Model::OnFrame() {
  const Player* p = TheP.Get();
  if (!p) return;
  AnimationParameters(*p);
  ChooseController(*p);
  const bool animated = RagdollControl(*p);
  WeaponAnimation(*p);
  Reloading(*p);
  ColliderManagement(animated);
  LayerStep(*p);
}

roam::TheCam* Model::Camera() const {
  const Player* p = TheP.Get();
  return p && p->TheCam ? p->TheCam->GetComponent<roam::TheCam>() : nullptr;
}

float Model::LookInput() {
  if (const roam::TheCam* cam = Camera()) IdleRotX = cam->MouseX;
  return IdleRotX;
}

// On foot the model runs the controller the player's `PlayerAnim` holds.
void Model::ChooseController(const Player& p) {
  if (!Anim || !p.PlayerAnim) return;
  if (const auto* holder = p.PlayerAnim->GetComponent<platform::Animator>()) {
    Anim->SetController(holder->Controller());
  }
}

// Slot 1 raises its arms only to aim or fire; slot 2 holds them up whenever it is out.
void Model::WeaponAnimation(const Player& p) {
  const int slot = ShowSelectedGun(p);
  const auto* weapons = p.object().GetComponent<WeaponManager>();
  const roam::TheCam* cam = Camera();
  const bool aiming = cam && cam->IsAiming;
  const bool shooting = weapons && weapons->IsShooting;
  if (slot == 2) SetAnimationBool("Aim", shooting || aiming);
  if (slot == 1) SetAnimationBool("Aim", aiming);
  if (!Anim) return;
  if (slot == 1 && !p.WasRagdolled && (aiming || shooting)) {
    Anim->SetLayerWeight(1, 1);
    Anim->SetLayerWeight(2, 0);
  } else if (slot == 2 && !p.WasRagdolled) {
    Anim->SetLayerWeight(2, 1);
  } else {
    Anim->SetLayerWeight(1, 0);
    Anim->SetLayerWeight(2, 0);
  }
}

void Model::Reflect(Reflector& r) {
  CharacterModel::Reflect(r);
  r.Field("TheP", TheP);
}

}  // namespace roam
