#pragma once

#include <vector>

#include "characters/character.h"

namespace roam::platform {
class NavMeshAgent;
}

namespace roam {

class Look;
class Player;
class VehicleManagerOld;
class WeaponManager;

// A non-player character on the walking core: it always walks forward, and its behaviour
// steers it by turning its root after a navigation agent on a child object and by setting
// its `speed`; it runs at twice its pace, and is hurt by what hits it. One component
// serves four kinds, chosen by flags: a pedestrian walks its waypoint route, an officer
// (`IsCop`) turns on the player while the player is wanted, a zombie (`IsZombie`) walks at
// the player, and the companion (`IsCompanion`) follows the player, rides along and shoots
// what it is given. Anyone but the companion turns into a ragdoll and goes 2 s later once
// dead or too far from the player.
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
  bool IsVehicleShoot = false;              // last frame's IsAttacking: shooting from the seat
  bool IsCompanion = false;                 // the player's companion

  // Where to walk.
  std::vector<platform::Ref<platform::Object>> Destinations;  // the waypoint route
  float MinDist = 5;                           // a waypoint is reached closer than this, m
  int WhichDest = 0;                           // the waypoint walked to
  bool IsReverse = false;                      // walk the route downward
  float MinCarDoorDist = 5;                    // boarding distance to a door, m
  float Dist = 0;                              // to the agent's destination, m
  platform::Ref<platform::Object> NPCTarget;   // marker on the current steering goal
  platform::Ref<platform::Object> OffMeshPos;  // marker steered at off the walkable mesh

  // Fighting.
  bool IsAttacking = false;                     // exactly while ShootTarget is set
  platform::Ref<platform::Object> ShootTarget;  // officers: the player; companion: ShootMe's
  platform::Ref<platform::Object> NullTarget;   // looked at when not fighting
  int WhichWeaponAttack = 1;                    // gun slot used when fighting

  // Kind and looks.
  bool IsCop = false;
  bool IsZombie = false;
  platform::Ref<GameManager> TheMAnager;
  std::vector<platform::Ref<platform::Object>> Skins;     // bodies; the last is never picked
  std::vector<platform::Ref<platform::Object>> CopSkins;  // an officer's bodies
  int whichSkin = 0;

  // Despawning.
  float MAxDist = kOnFootDespawnDist;  // recomputed every frame
  float PlayerDist = 0;                // from us, or the vehicle we ride, to the player

  void OnStart() override;
  void OnFrame() override;
  void Reflect(platform::Reflector& reflector) override;

  static constexpr float kRunMultiplier = 2;
  static constexpr float kRagdollHover = 1.5f;  // m above the ground under the hips
  static constexpr float kImpactDamage = 5;     // health lost per m/s of the impact
  static constexpr float kLostHeight = -10;     // hips below this fell out of the world
  // Despawn distances from the player, m. A rider's stays above the 100–200 m at which
  // traffic and police are spawned, so a new driver is not taken away before it drives up,
  // and above the 300 m at which a spawner retires its cars with their drivers, so a
  // spawned car is not left stopped on the road without one.
  static constexpr float kOnFootDespawnDist = 50;
  static constexpr float kInVehicleDespawnDist = 350;
  static constexpr float kGraceDespawnDist = 1000;  // a rider's, in its first seconds
  static constexpr float kSpawnGrace = 2;           // s
  static constexpr float kRemovalDelay = 2;         // s from despawning to removal
  static constexpr float kFightDist = 10;           // m: stand and shoot within this

 protected:
  void ReadMovementInput() override;
  void TurnOnFoot() override;
  void OnImpact(const platform::Collision& collision, float otherSpeed) override;

 private:
  bool HoldHips();
  // The vehicle we ride, or the one we are boarding.
  platform::Object* Ride() const;
  void DespawnStep();
  void WantedLevelRule();
  void PoliceStep();
  void ChaseFromTheSeat();
  void NavigationStep();
  void ReturnToVehicle(bool onMesh);
  void Fight(bool onMesh);
  void FollowThePlayer(bool onMesh);
  void WalkTheRoute();
  void SetAgentPace(float agentSpeed, float turnSpeed, float agentAcceleration);
  void SetLookTarget(const platform::Ref<platform::Object>& target);
  // Standing within 2 m of the player, running beyond 10 m: the pace off the mesh.
  float OffMeshSpeed() const;
  const Player* ThePlayer() const;

  platform::Ref<platform::NavMeshAgent> TheAgent;
  float cooldownTimestamp = 0;
  platform::Ref<platform::Object> TheP;  // the player's root
  platform::Ref<Player> player_;
  platform::Ref<Look> look_;
  platform::Ref<WeaponManager> weapons_;
};

}  // namespace roam
