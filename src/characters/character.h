#pragma once

#include <vector>

#include "platform/math/vec3.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace roam::platform {
class CapsuleCollider;
class RigidBody;
}  // namespace roam::platform

namespace roam {

class CharacterModel;
class Floater;
class GameManager;
class RaycastMajor;

// The walking core every character shares, the player's and the NPCs': a physics root (a
// rigid body with a capsule) driven by velocity changes toward the move input, kept
// upright and turned, grounded by its ground sensor, able to jump and climb small steps,
// and thrown into a ragdoll and back. The body that shows is a separate model
// (`TheModel`), hung under `ModelHolder` while upright and left to physics as a ragdoll,
// with the root hovering above its hips.
//
// Player and NPC are this core with their own input, facing and impact rules.
class Character : public platform::Component {
 public:
  float JumpForce = 100;
  float H = 0;                             // sideways input; vehicles read it as steering
  float V = 0;                             // forward input; vehicles read it as throttle
  platform::Ref<platform::Object> TheCam;  // the camera rig the player's yaw follows
  bool IsGrounded = false;
  platform::Ref<RaycastMajor> GroundCheck;
  float DragSpeed = 5;  // how fast the ground drag rises to 6, per second
  float BodySpeed = 0;  // the root's speed, or the hips' while ragdolled
  bool IsRunning = false;
  bool IsRagdoll = false;
  platform::Ref<platform::Object> ModelHolder;
  platform::Ref<platform::Object> TheModel;  // set by the model when it starts
  float RagdolYPos = 0;                      // ground height under the ragdoll
  bool WasRagdolled = false;                 // from a ragdoll's start until the get-up ends
  float RagdollTimestamp = 0;                // the get-up state restarts until then
  float GetUpTimestamp = 0;                  // a resting ragdoll may get up after this
  float speed = 10;                          // walking speed, m/s
  float gravity = 10;                        // extra downward acceleration, m/s²
  float maxVelocityChange = 10;              // per axis per physics step, m/s
  bool canJump = true;
  bool PlayerReload = false;
  platform::Ref<platform::Object> TempVeh;     // the vehicle whose entry volume we stand in
  platform::Ref<platform::Object> TheVehicle;  // the vehicle we ride
  bool InVehicle = false;
  float VehicleinTimestamp = 0;   // earliest next entry
  float VehicleoutTimestamp = 0;  // earliest next exit
  float MinStepHeight = 0.9f;     // lowest step contact, this far below the root's origin
  float MaxStepHeight = 0.2f;     // highest step contact, this far below the root's origin
  platform::Vec3 StepUpOffset{0, 0.25f, 0};
  float Health = 100;
  bool IsDead = false;
  platform::Ref<GameManager> TheManager;  // found at start
  float SwimMultiplier = 1;

  // The ragdoll key's toggle, also behind an on-screen button (named as the game always
  // named it, though it leaves no vehicle).
  void ForceExitVehicle();

  // The gun slot out (0 without a weapon manager).
  int SelectedWeapon() const;
  // The character's model component, if it has started.
  CharacterModel* Model() const;
  // The model's hips bone, if any.
  platform::Object* Hips() const;
  // No movement input is read while recovering from a ragdoll, nor once dead: a dead
  // character neither walks nor drives on.
  bool InputLocked() const { return WasRagdolled || IsDead; }
  // The root is in the water (and swims). A character without a buoyancy component is on
  // land.
  bool InWater() const;

  void OnStart() override;
  void OnPhysicsStep() override;
  void OnCollisionBegin(const platform::Collision& collision) override;
  void OnCollisionStay(const platform::Collision& collision) override;
  void Reflect(platform::Reflector& reflector) override;

 protected:
  explicit Character(float runMultiplier, float ragdollHover, bool logGetUp)
      : runMultiplier_(runMultiplier), ragdollHover_(ragdollHover), logGetUp_(logGetUp) {}

  // The frame's input step; `runGetUpTimer` false skips the get-up timer this frame.
  void InputStep(bool runGetUpTimer);
  void StateStep();
  // The speed of the body that hit us, as it came in. -1 when the other side has no rigid
  // body or was already counted in this physics step (its other colliders touch us too).
  float ImpactSpeed(const platform::Collision& collision);

  // What differs between the player and an NPC.
  virtual void ReadMovementInput() = 0;
  // On foot the player turns with the camera; an NPC keeps the heading its root was given.
  virtual void TurnOnFoot() {}
  virtual void OnImpact(const platform::Collision& collision, float otherSpeed) = 0;

  platform::Ref<platform::RigidBody> Rbdy;
  float SpeedMultiplier = 1;
  bool passed = false;  // the get-up timer is armed

 private:
  void GetUpTimer();
  void ToggleRagdoll();
  void FollowRagdoll(platform::Object& hips);
  void Move(float inputScale, bool mayJump);

  float runMultiplier_;
  float ragdollHover_;
  bool logGetUp_;
  platform::Ref<platform::CapsuleCollider> capsule_;
  platform::Ref<Floater> floater_;
  std::vector<const platform::RigidBody*> impactedThisStep_;
};

}  // namespace roam
