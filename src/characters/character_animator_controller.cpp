#include "characters/character_animator_controller.h"

namespace roam {

using namespace roam::platform;

std::shared_ptr<const AnimatorController> BuildCharacterController() {
  auto controller = std::make_shared<AnimatorController>();
  controller->name = "Character";
  for (const char* flag : {"GetUpFront", "GetUpBack", "WasRagdolled", "InWater", "CancelLoop",
                           "IsGrounded", "Jump", "Aim"}) {
    controller->AddBool(flag);
  }
  for (const char* value : {"BodySpeed", "IdleRotX", "Speed", "XInput", "YInput"}) {
    controller->AddFloat(value);
  }

  AnimatorLayer& base = controller->AddLayer("Base Layer", 1);
  base.AddState("Locomotion", 1, true).AddEvent(1, "CancelLoop");
  base.AddState("Jump", 0.8f, false).AddEvent(0.95f, "CancelJump");
  base.AddState("GetUpFront", 1.2f, false).AddEvent(1, "CancelGetUp");
  base.AddState("GetUpBack", 1.2f, false).AddEvent(1, "CancelGetUp");
  base.AddTransition("Locomotion", "Jump", 0.1f).When("Jump", ConditionMode::If);
  AnimatorTransition& land = base.AddTransition("Jump", "Locomotion", 0.1f);
  land.hasExitTime = true;
  land.exitTime = 1;
  // The model restarts the front get-up; a body on its back turns to the back one.
  base.AddTransition("GetUpFront", "GetUpBack", 0).When("GetUpBack", ConditionMode::If);
  for (const char* getUp : {"GetUpFront", "GetUpBack"}) {
    base.AddTransition(getUp, "Locomotion", 0.2f).When("WasRagdolled", ConditionMode::IfNot);
  }

  controller->AddLayer("Pistol").AddState("PistolAim", 1, true);
  controller->AddLayer("Rifle").AddState("RifleAim", 1, true);
  return controller;
}

}  // namespace roam
