#pragma once

#include <string_view>
#include <vector>

#include "platform/math/quat.h"
#include "platform/math/vec3.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam::platform {
class Animator;
}

namespace roam {

class Character;

// The visible body of a character: a humanoid model with an animation controller, a
// ragdoll (a rigid body and a capsule or box collider on each bone, joined by joints) and
// the character's guns. Every frame it feeds the controller from its character and
// switches between animated mode (controller on, hung under the root's `ModelHolder`,
// bone colliders and bodies off) and ragdoll mode (controller off, detached,
// bone colliders on and bone bodies free), and it puts the model on layer 9 on foot and
// 18 in a vehicle.
//
// Model (the player's) and ModelNPC share this; they differ in where their inputs come
// from and in what they look at.
class CharacterModel : public platform::Component {
 public:
  platform::Ref<platform::Object> LookTarget;  // the head turns to it while upright
  platform::Ref<platform::Object> Head;
  float IdleRotX = 0;
  platform::Ref<platform::Object> Hips;  // carries the ragdoll's root body
  bool TheCancelLoop = false;            // toggled with the ragdoll key
  bool ShouldReload = false;
  float ReloadTimestamp = 0;
  std::vector<platform::Ref<platform::Object>> Guns;  // one per weapon slot; 0 = unarmed
  int whichweapon = 0;

  static constexpr int kOnFootLayer = 9;
  static constexpr int kInVehicleLayer = 18;

  // Clip events.
  void CancelJump();    // the end of the jump
  void CancelGetUp();   // the end of either get-up: the character may move again
  void CancelLoop() {}  // placed in clips; it has nothing to do

  // Shows the gun of one slot and hides the others.
  void LoopWeapon(int whichWeapon);
  // Switches, at the object and at each descendant, the first capsule and the first box
  // collider found at or below it.
  static void SetCapsuleRecursively(platform::Object& obj, bool newState);
  static void SetLayerRecursively(platform::Object& obj, int newLayer);

  // A bool of the model's controller (the character's jump sets "Jump").
  void SetAnimationBool(std::string_view name, bool value);
  platform::Animator* Animator() const { return Anim.Get(); }
  virtual Character* Owner() const = 0;

  void OnStart() override;
  void Reflect(platform::Reflector& reflector) override;

 protected:
  // `quietWhenSeated`: a seated character reports no walking input (the player) rather
  // than its own (NPCs).
  explicit CharacterModel(bool quietWhenSeated) : quietWhenSeated_(quietWhenSeated) {}

  // Binds the character in the model's parents (which learns its model from us).
  virtual Character* BindOwner() = 0;
  // The look input fed to "IdleRotX".
  virtual float LookInput() = 0;

  // Shows the gun of the character's slot; returns the slot.
  int ShowSelectedGun(const Character& c);
  void Reloading(const Character& c);
  void AnimationParameters(const Character& c);
  // Returns true in animated mode.
  bool RagdollControl(const Character& c);
  void ColliderManagement(bool animated);
  void LayerStep(const Character& c);
  void FaceHeadTo(const platform::Object* target) { FaceTo(Head.Get(), target); }
  // Turns a bone's forward axis to a target; nothing without either.
  static void FaceTo(platform::Object* bone, const platform::Object* target);
  // Upright and on foot: the head turns to `LookTarget`.
  virtual void LookUpright(const Character&) { FaceHeadTo(LookTarget.Get()); }

  platform::Ref<platform::Animator> Anim;

 private:
  struct RestPose {
    platform::Ref<platform::Object> bone;
    platform::Vec3 position;
    platform::Quat rotation;
  };
  void RestoreRestPose();

  bool quietWhenSeated_;
  std::vector<RestPose> restPose_;
};

}  // namespace roam
