#include "characters/model.h"

#include "characters/player.h"
#include "characters/the_cam.h"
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

void Model::Reflect(Reflector& r) {
  CharacterModel::Reflect(r);
  r.Field("TheP", TheP);
}

}  // namespace roam
