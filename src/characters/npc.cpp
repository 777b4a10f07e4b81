#include "characters/npc.h"

#include "characters/look.h"
#include "characters/player.h"
#include "characters/vehicle_boarding.h"
#include "combat/bullet.h"
#include "combat/weapon_manager.h"
#include "core/game_manager.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "vehicles/vehicle_manager_old.h"

namespace roam {

using namespace roam::platform;

namespace {

// Paces, m/s: walking, and the companion's catching up (running pace without running).
constexpr float kWalk = 3;
constexpr float kCatchUp = 6;
// The agent's limits while walking a route or toward a fight, and while following the
// player (quick to turn and to start, so the companion keeps close).
constexpr float kAgentSpeed = 3.5f;
constexpr float kAgentTurn = 120;
constexpr float kAgentAcceleration = 100;
constexpr float kFollowTurn = 600;
constexpr float kFollowAcceleration = 2000;
constexpr float kFollowStop = 2;  // m from the player's HandTarget
constexpr float kNearPlayer = 2;  // off the mesh: stand this close to the player
constexpr float kFarPlayer = 10;  // and catch up beyond this

Vec3 PositionOf(const Ref<Object>& o) {
  return o->transform.Position();
}

VehicleManagerOld* ManagerOf(const Object* vehicle) {
  return vehicle ? vehicle->GetComponent<VehicleManagerOld>() : nullptr;
}

}  // namespace

void NPC::OnStart() {
  Character::OnStart();
  const auto now = static_cast<float>(world().Time());
  MAxDist = kGraceDespawnDist;
  PlayerDist = 0;
  cooldownTimestamp = now + kSpawnGrace;
  if (Object* player = world().FindWithTag("Player")) {
    TheP = player;
    player_ = player->GetComponent<Player>();
  }
  if (!IsCompanion) {
    // The last of the ordinary bodies is never picked.
    std::vector<Ref<Object>>& skins = IsCop ? CopSkins : Skins;
    const int count = static_cast<int>(skins.size()) - (IsCop ? 0 : 1);
    whichSkin = world().random().Range(0, count);
    if (whichSkin < static_cast<int>(skins.size()) && skins[whichSkin]) {
      skins[whichSkin]->SetActive(true);
    }
  }
  TheAgent = object().GetComponentInChildren<NavMeshAgent>(true);
  if (Object* controller = world().FindWithTag("GameController")) {
    TheMAnager = controller->GetComponent<GameManager>();
  }
  look_ = object().GetComponentInChildren<Look>(true);
  weapons_ = object().GetComponent<WeaponManager>();
}

void NPC::OnFrame() {
  DespawnStep();
  InputStep(HoldHips());
  if (IsCop) WantedLevelRule();
  StateStep();
  if (WasRagdolled || InVehicle) {
    PoliceStep();
    ChaseFromTheSeat();
    if (TheAgent) TheAgent->SetEnabled(false);
  } else {
    PoliceStep();
    if (TheAgent) TheAgent->SetEnabled(true);
    NavigationStep();
  }
}

const Player* NPC::ThePlayer() const {
  return player_.Get();
}

// A driver measures from its car, and so does one boarding it: a driver spawned at a
// holding point away from its car is not taken for a walker far from the player.
Object* NPC::Ride() const {
  if (TheVehicle) return TheVehicle.Get();
  return EnterVehicle ? AICar.Get() : nullptr;
}

void NPC::DespawnStep() {
  const Object* ride = Ride();
  if (!ride) {
    MAxDist = kOnFootDespawnDist;
  } else {
    MAxDist = world().Time() < cooldownTimestamp ? kGraceDespawnDist : kInVehicleDespawnDist;
  }
  // The companion never goes: at no health it carries on, and it keeps measuring.
  if (!IsCompanion && (Health <= 0 || PlayerDist > MAxDist)) {
    IsRagdoll = true;
    if (!IsDead) {
      world().Remove(object(), kRemovalDelay);
      IsDead = true;
    }
    return;
  }
  if (TheP) {
    const Vec3 from = ride ? ride->transform.Position() : transform().Position();
    PlayerDist = Distance(from, TheP->transform.Position());
  }
  IsDead = false;
}

// An officer fights exactly while the player is wanted.
void NPC::WantedLevelRule() {
  const GameManager* manager = TheMAnager.Get();
  if (!manager || manager->WantedStars <= 0) {
    ShootTarget.Reset();
    IsAttacking = false;
  } else {
    ShootTarget = TheP;
    IsAttacking = true;
  }
}

void NPC::SetLookTarget(const Ref<Object>& target) {
  if (look_) look_->Target = target;
}

void NPC::PoliceStep() {
  IsVehicleShoot = IsAttacking;
  IsAttacking = static_cast<bool>(ShootTarget);
  WeaponManager* weapons = weapons_.Get();
  if (IsAttacking && !WasRagdolled && !InVehicle) {
    // On foot: run at the target with the gun out, then stand and shoot.
    if (weapons) {
      weapons->WhichWeapon = WhichWeaponAttack;
      weapons->IsShooting = true;
    }
    if (Dist < kFightDist) {
      SetLookTarget(ShootTarget);
      IsRunning = false;
    } else {
      IsRunning = true;
    }
  } else if (IsAttacking && !WasRagdolled && IsVehicleShoot) {
    // From the seat, once it has been fighting for a frame.
    if (weapons) {
      weapons->WhichWeapon = WhichWeaponAttack;
      weapons->IsShooting = true;
    }
    SetLookTarget(ShootTarget);
  } else {
    if (weapons) {
      weapons->WhichWeapon = 0;
      weapons->IsShooting = false;
    }
    SetLookTarget(NullTarget);
    IsRunning = false;
  }
}

// A fighting rider has its vehicle chase the target, and gets out to fight on foot once
// the vehicle is close.
void NPC::ChaseFromTheSeat() {
  if (!IsAttacking || WasRagdolled || !InVehicle) return;
  VehicleManagerOld* vehicle = ManagerOf(TheVehicle.Get());
  if (!vehicle) return;
  vehicle->ChaseCar = true;
  vehicle->ChaseTarget = ShootTarget;
  if (vehicle->Dist < kFightDist) ExitVehicleActions(*this);
}

void NPC::SetAgentPace(float agentSpeed, float turnSpeed, float agentAcceleration) {
  NavMeshAgent& agent = *TheAgent;
  agent.speed = agentSpeed;
  agent.angularSpeed = turnSpeed;
  agent.acceleration = agentAcceleration;
}

float NPC::OffMeshSpeed() const {
  if (PlayerDist < kNearPlayer) return 0;
  return PlayerDist > kFarPlayer ? kCatchUp : kWalk;
}

void NPC::NavigationStep() {
  NavMeshAgent* agent = TheAgent.Get();
  if (!agent || WasRagdolled) return;
  const bool onMesh = agent->IsOnNavMesh();
  const Player* player = ThePlayer();
  if (NPCTarget) {
    if (onMesh) {
      NPCTarget->transform.SetPosition(agent->Destination());
    } else if (player) {
      // Off the mesh the way is straight at the player, or at its vehicle's door.
      const VehicleManagerOld* ride =
          player->InVehicle ? ManagerOf(player->TheVehicle.Get()) : nullptr;
      NPCTarget->transform.SetPosition(ride && ride->RightDoor ? PositionOf(ride->RightDoor)
                                                               : player->transform().Position());
    }
  }
  agent->transform().SetPosition(transform().Position());
  Dist = Distance(transform().Position(), agent->Destination());

  // One with a car of its own that got out to fight walks back to it once the fight is
  // over, and drives on along the car's route; a fight on the way back comes first.
  if (!IsCompanion && PrevCar) ShouldReturnToVehicle = !IsAttacking;
  if (ShouldReturnToVehicle) {
    ReturnToVehicle(onMesh);
  } else if (IsAttacking) {
    Fight(onMesh);
  } else if (IsCompanion) {
    FollowThePlayer(onMesh);
  } else {
    WalkTheRoute();
  }
}

void NPC::ReturnToVehicle(bool onMesh) {
  NavMeshAgent& agent = *TheAgent;
  agent.SetEnabled(true);
  agent.stoppingDistance = 0;
  speed = onMesh ? kWalk : OffMeshSpeed();
  SetAgentPace(kAgentSpeed, kAgentTurn, kAgentAcceleration);
  const VehicleManagerOld* car = ManagerOf(PrevCar.Get());
  if (!car) return;
  // The companion gets in on the passenger's side.
  if (IsCompanion) MinCarDoorDist = car->DoorDist;
  const Ref<Object>& door = IsCompanion ? car->RightDoor : car->LeftDoor;
  if (!door) return;
  if (IsGrounded) agent.SetDestination(PositionOf(door));
  AtDoor = Distance(transform().Position(), PositionOf(door)) < MinCarDoorDist;
}

// Up to 10 m from the target, then standing (the police step has it shoot throughout).
void NPC::Fight(bool onMesh) {
  NavMeshAgent& agent = *TheAgent;
  agent.stoppingDistance = kFightDist;
  if (Dist > kFightDist) {
    if (onMesh) speed = kWalk;
    SetAgentPace(kAgentSpeed, kAgentTurn, kAgentAcceleration);
  } else {
    SetAgentPace(0, 0, 0);
    speed = 0;
  }
  if (!IsCompanion) {
    if (ShootTarget) agent.SetDestination(PositionOf(ShootTarget));
  } else if (onMesh && TheP) {
    agent.SetDestination(TheP->transform.Position());
  }
}

// Close behind the player: walking, or at running pace when far behind, standing within
// 2 m of the player's HandTarget.
void NPC::FollowThePlayer(bool onMesh) {
  if (!onMesh) {
    speed = OffMeshSpeed();
    return;
  }
  NavMeshAgent& agent = *TheAgent;
  const Player* player = ThePlayer();
  if (player && player->HandTarget) agent.SetDestination(PositionOf(player->HandTarget));
  agent.stoppingDistance = kFollowStop;
  if (Dist > kFollowStop) {
    speed = Dist > kFarPlayer ? kCatchUp : kWalk;
    SetAgentPace(kAgentSpeed, kFollowTurn, kFollowAcceleration);
  } else {
    speed = 0;
    SetAgentPace(0, 0, 0);
  }
}

// Round the waypoints, upward or downward, wrapping at the ends; a zombie heads for the
// player instead but still counts its waypoints off.
void NPC::WalkTheRoute() {
  NavMeshAgent& agent = *TheAgent;
  speed = kWalk;
  SetAgentPace(kAgentSpeed, kAgentTurn, kAgentAcceleration);
  const int count = static_cast<int>(Destinations.size());
  if (WhichDest < 0 || WhichDest >= count) WhichDest = 0;
  const Object* waypoint = count > 0 ? Destinations[WhichDest].Get() : nullptr;
  if (IsZombie) {
    if (TheP) agent.SetDestination(TheP->transform.Position());
  } else if (waypoint) {
    agent.SetDestination(waypoint->transform.Position());
  }
  agent.stoppingDistance = 0;
  if (waypoint && Distance(transform().Position(), waypoint->transform.Position()) < MinDist) {
    if (IsReverse) {
      WhichDest = WhichDest - 1 < 0 ? count - 1 : WhichDest - 1;
    } else {
      WhichDest = WhichDest + 1 >= count ? 0 : WhichDest + 1;
    }
  }
}

// On the mesh the root turns as the agent heads; off it, toward the steering marker. It
// keeps its heading while standing.
void NPC::TurnOnFoot() {
  const NavMeshAgent* agent = TheAgent.Get();
  if (WasRagdolled || !agent || agent->speed == 0) return;
  if (agent->IsOnNavMesh()) {
    transform().SetRotation(Quat::Euler(0, agent->transform().EulerAngles().y, 0));
    return;
  }
  if (!OffMeshPos || !NPCTarget) return;
  const Vec3 goal = PositionOf(NPCTarget);
  const Vec3 here = transform().Position();
  OffMeshPos->transform.SetPosition(Vec3(goal.x, here.y, goal.z));
  const Vec3 toGoal = OffMeshPos->transform.Position() - here;
  if (toGoal.SqrMagnitude() > 0) transform().SetRotation(Quat::LookRotation(toGoal));
}

// The hips' body is free only while the body is a ragdoll; an animated model keeps it
// held, so it never drops out of the walking body. Hips lost below the world bring the
// character back up and end its ragdoll, and its get-up timer waits for that frame.
bool NPC::HoldHips() {
  Object* hips = Hips();
  if (!hips) return true;
  auto* body = hips->GetComponent<RigidBody>();
  if (hips->transform.Position().y > kLostHeight) {
    if (body) body->isKinematic = !(IsRagdoll || IsDead);
    return true;
  }
  const Vec3 p = transform().Position();
  transform().SetPosition(Vec3(p.x, 5, p.z));
  if (body) body->isKinematic = true;
  IsRagdoll = false;
  return false;
}

void NPC::ReadMovementInput() {
  V = 1;
}

void NPC::OnImpact(const Collision& collision, float otherSpeed) {
  // A round hurts through its own hit rule.
  if (collision.object &&
      (collision.object->GetComponent<NPC>() || collision.object->GetComponent<Bullet>())) {
    return;
  }
  IsRagdoll = true;
  Health -= kImpactDamage * otherSpeed;
}

void NPC::Reflect(Reflector& r) {
  Character::Reflect(r);
  r.Field("EnterVehicle", EnterVehicle);
  r.Field("ExitVehicle", ExitVehicle);
  r.Field("AICar", AICar);
  r.Field("PrevCar", PrevCar);
  r.Field("ShouldReturnToVehicle", ShouldReturnToVehicle);
  r.Field("AtDoor", AtDoor);
  r.Field("IsVehicleShoot", IsVehicleShoot);
  r.Field("IsCompanion", IsCompanion);
  r.Field("MinDist", MinDist);
  r.Field("WhichDest", WhichDest);
  r.Field("IsReverse", IsReverse);
  r.Field("MinCarDoorDist", MinCarDoorDist);
  r.Field("Dist", Dist);
  r.Field("NPCTarget", NPCTarget);
  r.Field("OffMeshPos", OffMeshPos);
  r.Field("IsAttacking", IsAttacking);
  r.Field("ShootTarget", ShootTarget);
  r.Field("NullTarget", NullTarget);
  r.Field("WhichWeaponAttack", WhichWeaponAttack);
  r.Field("IsCop", IsCop);
  r.Field("IsZombie", IsZombie);
  r.Field("TheMAnager", TheMAnager);
  r.Field("whichSkin", whichSkin);
  r.Field("MAxDist", MAxDist);
  r.Field("PlayerDist", PlayerDist);
}

}  // namespace roam
