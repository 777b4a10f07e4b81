#pragma once

#include "characters/character.h"

namespace roam {

// A non-player character on the walking core: it always walks forward (its behaviour
// turns it and sets its `speed`), runs at twice its pace, and is hurt by what hits it.
class NPC : public Character {
  ROAM_COMPONENT(NPC)
 public:
  NPC() : Character(kRunMultiplier, kRagdollHover, false) {}

  // Boarding and leaving vehicles.
  bool EnterVehicle = false;                // board AICar once VehicleinTimestamp has passed
  bool ExitVehicle = false;                 // leave once VehicleoutTimestamp has passed
  platform::Ref<platform::Object> AICar;    // the vehicle to board
  platform::Ref<platform::Object> PrevCar;  // our own car, left last; the companion's: the player's
  bool ShouldReturnToVehicle = false;       // walk back to PrevCar and board it
  bool AtDoor = false;                      // close enough to PrevCar's door to board
  bool IsVehicleShoot = false;              // the companion rides on the shooting seat
  int WhichWeaponAttack = 1;                // gun slot used when attacking
  bool IsCompanion = false;                 // the player's companion
  platform::Ref<platform::Object> ShootTarget;  // what its gun turns to

  void OnFrame() override;
  void Reflect(platform::Reflector& reflector) override;

  static constexpr float kRunMultiplier = 2;
  static constexpr float kRagdollHover = 1.5f;  // m above the ground under the hips
  static constexpr float kImpactDamage = 5;     // health lost per m/s of the impact
  static constexpr float kLostHeight = -10;     // hips below this fell out of the world

 protected:
  void ReadMovementInput() override;
  void OnImpact(const platform::Collision& collision, float otherSpeed) override;

 private:
  bool HoldHips();
};

}  // namespace roam
