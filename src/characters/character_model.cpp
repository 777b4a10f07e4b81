#include "characters/character_model.h"

#include "characters/character.h"
#include "combat/gun_manager.h"
#include "platform/animation/animator.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"

namespace roam {

using namespace roam::platform;

namespace {

constexpr float kSpeedParameterScale = 0.125f;

template <class C>
void SwitchFirstBelow(Object& obj, bool state) {
  if (C* collider = obj.GetComponentInChildren<C>(true)) collider->SetEnabled(state);
}

}  // namespace

void CharacterModel::OnStart() {
  Anim = object().GetComponent<platform::Animator>();
  if (Character* owner = BindOwner()) owner->TheModel = &object();
  for (RigidBody* bone : object().GetComponentsInChildren<RigidBody>(true)) {
    const Transform& t = bone->transform();
    restPose_.push_back({&bone->object(), t.LocalPosition(), t.LocalRotation()});
  }
}

// A ragdoll leaves its bones wherever they fell and the clips only turn them (and place
// the hips): the animated body starts again from its own shape.
void CharacterModel::RestoreRestPose() {
  for (const RestPose& pose : restPose_) {
    if (Object* bone = pose.bone.Get()) {
      bone->transform.SetLocalPosition(pose.position);
      bone->transform.SetLocalRotation(pose.rotation);
    }
  }
}

void CharacterModel::SetAnimationBool(std::string_view name, bool value) {
  if (Anim) Anim->SetBool(name, value);
}

void CharacterModel::CancelJump() {
  SetAnimationBool("Jump", false);
}

void CharacterModel::CancelGetUp() {
  SetAnimationBool("GetUpBack", false);
  SetAnimationBool("GetUpFront", false);
  if (Character* owner = Owner()) owner->WasRagdolled = false;
}

void CharacterModel::LoopWeapon(int whichWeapon) {
  for (const Ref<Object>& gun : Guns) {
    if (gun) gun->SetActive(false);
  }
  if (whichWeapon >= 0 && whichWeapon < static_cast<int>(Guns.size()) && Guns[whichWeapon]) {
    Guns[whichWeapon]->SetActive(true);
  }
}

void CharacterModel::SetCapsuleRecursively(Object& obj, bool newState) {
  SwitchFirstBelow<CapsuleCollider>(obj, newState);
  SwitchFirstBelow<BoxCollider>(obj, newState);
  for (Object* child : obj.transform.Children()) SetCapsuleRecursively(*child, newState);
}

void CharacterModel::SetLayerRecursively(Object& obj, int newLayer) {
  obj.SetLayerRecursive(newLayer);
}

int CharacterModel::ShowSelectedGun(const Character& c) {
  whichweapon = c.SelectedWeapon();
  if (whichweapon >= 0 && whichweapon < static_cast<int>(Guns.size()) && Guns[whichweapon] &&
      !Guns[whichweapon]->ActiveSelf()) {
    LoopWeapon(whichweapon);
  }
  return whichweapon;
}

// The gun asks for a reload; once its time is up the clip is refilled from a spare one. A
// full clip leaves the request pending; bare hands or a fall cancel it.
void CharacterModel::Reloading(const Character& c) {
  if (whichweapon == 0 || c.WasRagdolled) ShouldReload = false;
  if (!(static_cast<float>(world().Time()) > ReloadTimestamp) || !ShouldReload ||
      c.SelectedWeapon() == 0) {
    return;
  }
  if (whichweapon < 0 || whichweapon >= static_cast<int>(Guns.size()) || !Guns[whichweapon]) {
    return;
  }
  auto* gun = Guns[whichweapon]->GetComponent<GunManager>();
  if (!gun || gun->Bullets >= gun->ClipSize) return;
  gun->Mag -= 1;
  gun->Bullets = gun->ClipSize;
  ShouldReload = false;
}

void CharacterModel::AnimationParameters(const Character& c) {
  if (!Anim) return;
  if (c.RagdollTimestamp > static_cast<float>(world().Time())) Anim->Play("GetUpFront", 0, 0);
  Anim->SetBool("WasRagdolled", c.WasRagdolled);
  Anim->SetBool("InWater", c.InWater());
  const auto* root = c.object().GetComponent<RigidBody>();
  Anim->SetFloat("BodySpeed", root ? root->Velocity().Magnitude() : 0);
  if (c.WasRagdolled) {
    Anim->SetBool("CancelLoop", true);
    return;
  }
  Anim->SetFloat("IdleRotX", LookInput());
  const bool moving = c.IsGrounded && (c.H != 0 || (c.V != 0 && !c.InVehicle));
  Anim->SetFloat("Speed", moving ? c.BodySpeed * kSpeedParameterScale : 0);
  const bool quiet = c.InVehicle && quietWhenSeated_;
  Anim->SetFloat("XInput", quiet ? 0 : c.H);
  Anim->SetFloat("YInput", quiet ? 0 : c.V);
  Anim->SetBool("IsGrounded", quiet || c.IsGrounded);
}

bool CharacterModel::RagdollControl(const Character& c) {
  const bool animated = !c.IsDead && !c.IsRagdoll;
  if (Anim) {
    // Face up (hips' forward pointing up) gets up from the back; face down or level from
    // the front.
    if (const Transform* hips = Anim->GetBoneTransform(HumanBone::Hips)) {
      const bool onBack = hips->Forward().y > 0;
      Anim->SetBool("GetUpFront", !onBack);
      Anim->SetBool("GetUpBack", onBack);
    }
    Anim->SetBool("CancelLoop", TheCancelLoop);
    Anim->SetEnabled(animated);
  }
  Transform& t = transform();
  if (animated) {
    if (Object* holder = c.ModelHolder.Get()) {
      if (t.Parent() != holder) t.SetParent(holder);
      t.SetPositionAndRotation(holder->transform.Position(), holder->transform.Rotation());
    }
    if (!c.WasRagdolled && !c.InVehicle) LookUpright(c);
  } else if (t.Parent()) {
    t.SetParent(nullptr);
  }
  return animated;
}

void CharacterModel::FaceTo(Object* bone, const Object* target) {
  if (bone && target) bone->transform.LookAt(target->transform.Position());
}

// Only a change of mode walks the bones: each frame compares the first capsule alone.
void CharacterModel::ColliderManagement(bool animated) {
  const auto* first = object().GetComponentInChildren<CapsuleCollider>(true);
  if (!first || first->Enabled() != animated) return;
  SetCapsuleRecursively(object(), !animated);
  // Free bones fall as the ragdoll. Animated ones ride the clips out of the simulation:
  // held there, a crowd's bones and joints cost the physics more than everything else.
  for (RigidBody* bone : object().GetComponentsInChildren<RigidBody>(true)) {
    bone->isKinematic = animated;
    bone->SetEnabled(!animated);
  }
  if (animated) RestoreRestPose();
}

void CharacterModel::LayerStep(const Character& c) {
  const int layer = c.InVehicle ? kInVehicleLayer : kOnFootLayer;
  if (object().Layer() != layer) SetLayerRecursively(object(), layer);
}

void CharacterModel::Reflect(Reflector& r) {
  r.Field("LookTarget", LookTarget);
  r.Field("Head", Head);
  r.Field("IdleRotX", IdleRotX);
  r.Field("Hips", Hips);
  r.Field("TheCancelLoop", TheCancelLoop);
  r.Field("ShouldReload", ShouldReload);
  r.Field("ReloadTimestamp", ReloadTimestamp);
  r.Field("whichweapon", whichweapon);
  r.Call("CancelJump", [this] { CancelJump(); });
  r.Call("CancelGetUp", [this] { CancelGetUp(); });
  r.Call("CancelLoop", [this] { CancelLoop(); });
}

}  // namespace roam
