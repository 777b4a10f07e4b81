#include "characters/character_animator_controller.h"

#include "platform/animation/humanoid_clips.h"

namespace roam {

using namespace roam::platform;

std::shared_ptr<const AnimatorController> BuildCharacterController() {
  const HumanoidClips clips;
  auto controller = std::make_shared<AnimatorController>();
  controller->name = "Character";
  for (const char* flag : {"GetUpFront", "GetUpBack", "WasRagdolled", "InWater", "CancelLoop",
                           "IsGrounded", "Jump", "Aim"}) {
    controller->AddBool(flag);
  }
  for (const char* value : {"BodySpeed", "IdleRotX", "Speed", "XInput", "YInput"}) {
    controller->AddFloat(value);
  }

  // Idle, walk and run blend by "Speed" (the body's speed × 0.125: walking at 10 m/s is
  // 1.25, past the run's 0.7).
  AnimatorLayer& base = controller->AddLayer("Base Layer", 1, true);  // limbs are posed by IK on it
  clips.AddLocomotion(base).AddEvent(1, "CancelLoop");
  base.AddState("Jump").SetClip(clips.Jump()).AddEvent(0.95f, "CancelJump");
  base.AddState("GetUpFront").SetClip(clips.GetUpFront()).AddEvent(1, "CancelGetUp");
  base.AddState("GetUpBack").SetClip(clips.GetUpBack()).AddEvent(1, "CancelGetUp");
  base.AddTransition("Locomotion", "Jump", 0.1f).When("Jump", ConditionMode::If);
  AnimatorTransition& land = base.AddTransition("Jump", "Locomotion", 0.1f);
  land.hasExitTime = true;
  land.exitTime = 1;
  // The model restarts the front get-up; a body on its back turns to the back one.
  base.AddTransition("GetUpFront", "GetUpBack", 0).When("GetUpBack", ConditionMode::If);
  for (const char* getUp : {"GetUpFront", "GetUpBack"}) {
    base.AddTransition(getUp, "Locomotion", 0.2f).When("WasRagdolled", ConditionMode::IfNot);
  }

  // The armed layers hold the arms up to aim; their weights come from the player's model.
  controller->AddLayer("Pistol").AddState("PistolAim").SetClip(clips.Idle());
  controller->AddLayer("Rifle").AddState("RifleAim").SetClip(clips.Idle());
  return controller;
}

}  // namespace roam
