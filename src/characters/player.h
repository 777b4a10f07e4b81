#pragma once

#include "characters/character.h"

namespace roam {

class NPC;

// The player's character: the walking core driven by the keyboard (or the on-screen
// controls on a handheld), turned with the camera rig, knocked down by fast bodies, and
// reading the entry volumes it walks into.
class Player : public Character {
  ROAM_COMPONENT(Player)
 public:
  Player() : Character(kRunMultiplier, kRagdollHover, true) {}

  platform::Ref<platform::Object> HandTarget;  // the point the companion follows
  platform::Ref<platform::Object> BikeAnim;    // holds the motorbike-riding controller
  platform::Ref<platform::Object> PlayerAnim;  // holds the on-foot controller
  platform::Ref<platform::Object> ShopCar;     // an unbought vehicle we stand by
  platform::Ref<NPC> TheCompanion;

  void OnFrame() override;
  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerStay(platform::Collider& other) override;
  void OnTriggerLeave(platform::Collider& other) override;
  void Reflect(platform::Reflector& reflector) override;

  static constexpr float kRunMultiplier = 3;
  static constexpr float kRagdollHover = 5;  // m above the ground under the hips
  static constexpr float kDeathHeight = -30;

 protected:
  void ReadMovementInput() override;
  void TurnOnFoot() override;
  void OnImpact(const platform::Collision& collision, float otherSpeed) override;

 private:
  bool Aiming() const;
};

}  // namespace roam
