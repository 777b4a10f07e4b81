#pragma once

#include "characters/character_model.h"

namespace roam {

class NPC;

// An NPC's model: it reports its character's own input even when seated, keeps its
// ragdoll inside the world, and removes itself once its character is gone (a despawned
// NPC leaves its detached ragdoll behind).
class ModelNPC : public CharacterModel {
  ROAM_COMPONENT(ModelNPC)
 public:
  ModelNPC() : CharacterModel(false) {}

  platform::Ref<NPC> TheP;
  platform::Ref<platform::Object> Spine;  // turned to the target while fighting

  static constexpr float kLostHeight = -10;
  static constexpr float kRescueHeight = 100;

  Character* Owner() const override;
  void OnFrame() override;
  void Reflect(platform::Reflector& reflector) override;

 protected:
  Character* BindOwner() override;
  float LookInput() override { return IdleRotX; }
  void LookUpright(const Character& c) override;
};

}  // namespace roam
