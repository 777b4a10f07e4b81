/*
 * Decides in each IK pass whether this component's limb is pinned, picks the object to pin it to,
 * and writes the weights and goals to the animator. The steps run in that order and share
 * ikActive, BodyPart and PartHolders. These persist between passes, so a target or vehicle once
 * found stays in use until another replaces it.
 */
#include "characters/ik_control.h"

#include <array>

#include "characters/model.h"
#include "characters/model_npc.h"
#include "characters/npc.h"
#include "characters/player.h"
#include "combat/gun_parts.h"
#include "platform/animation/animator.h"
#include "platform/scene/reflection.h"
#include "vehicles/bike_controller.h"
#include "vehicles/vehicle_manager_old.h"

namespace roam {

using namespace roam::platform;

namespace {

VehicleManagerOld* SeatsOf(const Character& c) {
  return c.TheVehicle ? c.TheVehicle->GetComponent<VehicleManagerOld>() : nullptr;
}

}  // namespace

void IKControl::OnStart() {
  animator = object().GetComponent<Animator>();
}

void IKControl::OnIkPass(int) {
  if (!UpdateActivity()) return;
  ChooseTargets();
  Apply();
}

bool IKControl::UpdateActivity() {
  // The model component on the object picks the path: Model means the player, otherwise ModelNPC
  // is tried.
  if (const auto* model = object().GetComponent<Model>()) {
    const Player* p = model->TheP.Get();
    // The motorbike's rider animation places the limbs itself.
    if (!p || !p->InVehicle || (p->TheVehicle && p->TheVehicle->GetComponent<BikeController>())) {
      // Returning false skips Apply, so clearing the flag here writes no weights, not even zeros.
      ikActive = false;
      return false;
    }
    ikActive = true;
    if (VehicleManagerOld* seats = SeatsOf(*p)) PartHolders = seats;
    return true;
  }
  const auto* model = object().GetComponent<ModelNPC>();
  const NPC* npc = model ? model->TheP.Get() : nullptr;
  if (!npc) return false;
  if (!npc->TheVehicle) {
    // On foot only a hand can be active, and only in a fight; for a leg this gives false and Apply
    // zeroes its weights.
    ikActive = npc->IsAttacking && !npc->InVehicle && (IsLeftHand || IsRightHand);
  } else if (npc->InVehicle) {
    // Between being given a vehicle and sitting in it, nothing changes.
    ikActive = true;
    if (VehicleManagerOld* seats = SeatsOf(*npc)) PartHolders = seats;
  }
  return true;
}

void IKControl::ChooseTargets() {
  const auto* npcModel = object().GetComponent<ModelNPC>();
  const NPC* npc = npcModel ? npcModel->TheP.Get() : nullptr;
  const VehicleManagerOld* seats = PartHolders.Get();
  // One row per limb. The last two fields are pointers to members, naming which VehicleManagerOld
  // point to read for a driver and for a passenger, so one loop serves all four limbs.
  struct Limb {
    bool set;
    bool hand;
    bool left;
    Ref<Object> VehicleManagerOld::*driver;
    Ref<Object> VehicleManagerOld::*passenger;
  };
  const std::array<Limb, 4> limbs = {{
      {IsLeftHand, true, true, &VehicleManagerOld::LHand, &VehicleManagerOld::PLHand},
      {IsRightHand, true, false, &VehicleManagerOld::RHand, &VehicleManagerOld::PRHand},
      {IsRightLeg, false, false, &VehicleManagerOld::RLeg, &VehicleManagerOld::PRLeg},
      {IsLeftLeg, false, true, &VehicleManagerOld::LLeg, &VehicleManagerOld::PLLeg},
  }};
  for (const Limb& limb : limbs) {
    if (!limb.set) continue;
    // The player lands here as well, since its model has no ModelNPC and npc is null.
    if (!npc || !npc->IsCompanion) {
      if (seats) BodyPart = seats->*limb.driver;
      continue;
    }
    // Fighting is tested before riding, so a seated companion that attacks puts its hands on the
    // gun while its feet stay on the passenger points.
    if (limb.hand && npc->IsAttacking) {
      const int slot = npc->WhichWeaponAttack;
      // An out-of-range or empty slot leaves BodyPart as it was.
      if (slot < 0 || slot >= static_cast<int>(npcModel->Guns.size()) || !npcModel->Guns[slot]) {
        continue;
      }
      if (const auto* grips = npcModel->Guns[slot]->GetComponent<GunParts>()) {
        BodyPart = limb.left ? grips->LeftHand : grips->RightHand;
      }
    } else if (npc->InVehicle && seats) {
      BodyPart = seats->*limb.passenger;
    }
  }
}

void IKControl::Apply() {
  Animator* anim = animator.Get();
  if (!anim) return;
  const std::array<std::pair<bool, AvatarIKGoal>, 4> goals = {{
      {IsLeftHand, AvatarIKGoal::LeftHand},
      {IsRightHand, AvatarIKGoal::RightHand},
      {IsRightLeg, AvatarIKGoal::RightFoot},
      {IsLeftLeg, AvatarIKGoal::LeftFoot},
  }};
  if (!ikActive) {
    for (const auto& [set, goal] : goals) {
      // Touches only this component's limb, leaving those of its siblings on the same animator
      // alone. The look-at weight has no limb argument, so they share it.
      if (!set) continue;
      anim->SetIKPositionWeight(goal, 0);
      anim->SetIKRotationWeight(goal, 0);
      anim->SetLookAtWeight(0);
    }
    return;
  }
  if (lookObj) {
    anim->SetLookAtWeight(1);
    anim->SetLookAtPosition(lookObj->transform.Position());
  }
  // Without a target no limb weight is written, though the look-at above has already been set.
  if (!BodyPart) return;
  for (const auto& [set, goal] : goals) {
    if (!set) continue;
    anim->SetIKPositionWeight(goal, 1);
    anim->SetIKRotationWeight(goal, 1);
    anim->SetIKPosition(goal, BodyPart->transform.Position());
    anim->SetIKRotation(goal, BodyPart->transform.Rotation());
  }
}

void IKControl::Reflect(Reflector& r) {
  r.Field("animator", animator);
  r.Field("ikActive", ikActive);
  r.Field("BodyPart", BodyPart);
  r.Field("lookObj", lookObj);
  r.Field("IsLeftHand", IsLeftHand);
  r.Field("IsRightHand", IsRightHand);
  r.Field("IsRightLeg", IsRightLeg);
  r.Field("IsLeftLeg", IsLeftLeg);
}

}  // namespace roam
