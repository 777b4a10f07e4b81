#pragma once

#include "characters/character_model.h"

namespace roam {

class Player;
class TheCam;

// The player's model: fed from the player and the camera rig, it takes the on-foot
// controller and reports no walking input while seated.
class Model : public CharacterModel {
  ROAM_COMPONENT(Model)
 public:
  Model() : CharacterModel(true) {}

  platform::Ref<Player> TheP;

  Character* Owner() const override;
  void OnFrame() override;
  void Reflect(platform::Reflector& reflector) override;

 protected:
  Character* BindOwner() override;
  float LookInput() override;

 private:
  roam::TheCam* Camera() const;
  void WeaponAnimation(const Player& p);
  void ChooseController(const Player& p);
};

}  // namespace roam
