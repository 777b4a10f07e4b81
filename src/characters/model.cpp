/*
 * Updates the player's model each frame from the Player found in its object's parents, and does
 * nothing while there is none. Steps inherited from CharacterModel are mixed with this class's own
 * choice of controller and weapon pose. RagdollControl has to precede ColliderManagement, which
 * takes its result.
 */
#include "characters/model.h"

#include "characters/biker_anim.h"
#include "characters/player.h"
#include "characters/the_cam.h"
#include "combat/weapon_manager.h"
#include "platform/animation/animator.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "vehicles/bike_controller.h"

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
  // With no camera the last value read is kept and returned again.
  if (const roam::TheCam* cam = Camera()) IdleRotX = cam->MouseX;
  return IdleRotX;
}

// On a motorbike the model runs the rider's controller (the one `BikeAnim` holds) with the
// rider component on; elsewhere the on-foot one `PlayerAnim` holds.
void Model::ChooseController(const Player& p) {
  // Being in a vehicle isn't enough: one without a BikeController, such as a car, keeps the
  // on-foot controller.
  const bool riding =
      p.InVehicle && p.TheVehicle && p.TheVehicle->GetComponent<BikeController>() != nullptr;
  if (auto* rider = object().GetComponent<BikerAnim>(); rider && rider->Enabled() != riding)
    rider->SetEnabled(riding);
  const Ref<Object>& source = riding ? p.BikeAnim : p.PlayerAnim;
  if (!Anim || !source) return;
  if (const auto* holder = source->GetComponent<platform::Animator>()) {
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
  // Firing slot 1 without aiming raises layer 1 here while "Aim" stays false; slot 2 sets "Aim" in
  // both cases.
  if (slot == 1 && !p.WasRagdolled && (aiming || shooting)) {
    Anim->SetLayerWeight(1, 1);
    Anim->SetLayerWeight(2, 0);
  } else if (slot == 2 && !p.WasRagdolled) {
    Anim->SetLayerWeight(2, 1);
  } else {
    // Reached with slot 1 merely held, with any slot other than 1 or 2, or while WasRagdolled is
    // set: both layers drop to 0.
    Anim->SetLayerWeight(1, 0);
    Anim->SetLayerWeight(2, 0);
  }
}

void Model::Reflect(Reflector& r) {
  CharacterModel::Reflect(r);
  r.Field("TheP", TheP);
}

}  // namespace roam
