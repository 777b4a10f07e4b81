#include "characters/vehicle_boarding.h"

#include "characters/character_model.h"
#include "characters/npc.h"
#include "characters/player.h"
#include "combat/weapon_manager.h"
#include "core/game_manager.h"
#include "core/transition.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/world.h"
#include "vehicles/bike_audio.h"
#include "vehicles/bike_controller.h"
#include "vehicles/vehicle_manager_old.h"

namespace roam {

using namespace roam::platform;

namespace {

constexpr int kNobodysLayer = 10;
constexpr int kPlayersLayer = 11;
constexpr int kAiLayer = 13;
constexpr int kOnFootRootLayer = 0;  // a walking NPC's root is on the default layer
constexpr float kEntryDelay = 1;     // s between getting in and out, either way
constexpr float kEnterCover = 3;     // s of screen transition over getting in
constexpr float kLeaveCover = 1;     // and over getting out

float Now(const Character& c) {
  return static_cast<float>(c.world().Time());
}

VehicleManagerOld* ManagerOf(const Ref<Object>& vehicle) {
  return vehicle ? vehicle->GetComponent<VehicleManagerOld>() : nullptr;
}

// The entry volume is the trigger box on the vehicle's root; without one the vehicle
// cannot be entered from outside.
void SetEntryVolume(Object& vehicle, bool enabled) {
  for (BoxCollider* box : vehicle.GetComponents<BoxCollider>()) {
    if (box->isTrigger) {
      box->SetEnabled(enabled);
      return;
    }
  }
}

// Pins the root to a seat. The root's body is left still: the seat carries it, and it
// must not gather speed (falling, between the frames' placements) to bring out on leaving.
void PlaceAt(Character& c, const Ref<Object>& point) {
  if (!point) return;
  c.transform().SetPositionAndRotation(point->transform.Position(), point->transform.Rotation());
  if (auto* body = c.object().GetComponent<RigidBody>()) {
    body->SetVelocity({});
    body->SetAngularVelocity({});
  }
}

// The gun goes away for the ride and comes out again after it.
void PutWeaponAway(Character& c) {
  if (auto* weapons = c.object().GetComponent<WeaponManager>()) {
    weapons->prevWeapon = weapons->WhichWeapon;
    weapons->WhichWeapon = 0;
  }
}

void TakeWeaponOut(Character& c) {
  if (auto* weapons = c.object().GetComponent<WeaponManager>())
    weapons->WhichWeapon = weapons->prevWeapon;
}

// ---- The player ----

// The screen transition covers the camera's change; skipped where the game has none.
void CoverScreen(const Player& player, float seconds) {
  if (GameManager* manager = player.TheManager.Get()) PlayTransition(manager->object(), seconds);
}

void PlayerVehicleStep(Player& player) {
  const GameManager* manager = player.TheManager.Get();
  const bool request =
      (manager && manager->EnterVehiclePressed) || player.world().input().GetKeyDown("Y");
  if (!request) return;
  const float now = Now(player);
  if (player.TheVehicle && now > player.VehicleoutTimestamp) {
    ExitVehicleActions(player);
    player.VehicleinTimestamp = now + kEntryDelay;
  }
  // Leaving cleared TempVeh, so one request never leaves and gets back in.
  Object* vehicle = player.TempVeh.Get();
  if (!vehicle || now <= player.VehicleinTimestamp) return;
  VehicleManagerOld* seat = vehicle->GetComponent<VehicleManagerOld>();
  if (!seat || seat->AIDriver) return;  // nobody is pulled out of a vehicle
  // A crashed motorbike has to be put back on its wheels first; a sound one starts up.
  if (const BikeController* bike = vehicle->GetComponent<BikeController>()) {
    if (bike->crashed) return;
    if (BikeAudio* engine = vehicle->GetComponent<BikeAudio>()) engine->StartEngine();
  }
  player.TheVehicle = vehicle;
  SetEntryVolume(*vehicle, false);
  seat->TheP = &player;
  player.VehicleoutTimestamp = now + kEntryDelay;
  PutWeaponAway(player);
  CoverScreen(player, kEnterCover);
}

void SeatPlayer(Player& player) {
  Object& vehicle = *player.TheVehicle;
  if (vehicle.Layer() != kPlayersLayer) vehicle.SetLayerRecursive(kPlayersLayer);
  if (const VehicleManagerOld* seats = vehicle.GetComponent<VehicleManagerOld>())
    PlaceAt(player, seats->Seat);
}

void PlayerLeaves(Player& player) {
  if (GameManager* manager = player.TheManager.Get()) manager->EnterVehiclePressed = false;
  if (Object* vehicle = player.TheVehicle.Get()) {
    if (VehicleManagerOld* seats = vehicle->GetComponent<VehicleManagerOld>()) {
      PlaceAt(player, seats->LeftDoor);
      seats->TheP.Reset();
    }
    vehicle->SetLayerRecursive(kNobodysLayer);
    SetEntryVolume(*vehicle, true);
  }
  player.TempVeh.Reset();
  player.TheVehicle.Reset();
  TakeWeaponOut(player);
  CoverScreen(player, kLeaveCover);
}

// ---- NPCs ----

// A rider's root rides on the layer of a model in a vehicle, which meets no vehicle: its
// trigger capsule lies inside the car's body and was tested against it every physics step
// for nothing. Rounds still reach it.
void RideOnRidersLayer(NPC& npc, bool seated) {
  npc.object().SetLayer(seated ? CharacterModel::kInVehicleLayer : kOnFootRootLayer);
  if (!seated) return;
  PhysicsWorld& physics = PhysicsWorld::Of(npc.world());
  for (const int vehicle : {kNobodysLayer, kPlayersLayer, kAiLayer})
    physics.SetLayerCollision(CharacterModel::kInVehicleLayer, vehicle, false);
}

// An NPC gets off; its `leave` is the vehicle step's "leave" for every rule below.
void NpcLeaves(NPC& npc) {
  Object* vehicle = npc.TheVehicle.Get();
  VehicleManagerOld* seats = ManagerOf(npc.TheVehicle);
  npc.ExitVehicle = false;
  // One who gets out to fight stays on foot; anyone else walks back to the car later.
  if (!npc.IsCompanion && !npc.IsAttacking) npc.ShouldReturnToVehicle = true;
  RideOnRidersLayer(npc, false);
  if (seats) PlaceAt(npc, npc.IsCompanion ? seats->RightDoor : seats->LeftDoor);
  if (vehicle) {
    vehicle->SetLayerRecursive(kNobodysLayer);
    SetEntryVolume(*vehicle, true);
    npc.PrevCar = npc.AICar;
    npc.AICar.Reset();
    if (seats) seats->AIDriver.Reset();
  }
  npc.TheVehicle.Reset();
  if (npc.IsCompanion) {
    npc.PrevCar.Reset();
    npc.ShouldReturnToVehicle = false;
  }
  TakeWeaponOut(npc);
}

const Player* ThePlayer(const NPC& npc) {
  const Object* player = npc.world().FindWithTag("Player");
  return player ? player->GetComponent<Player>() : nullptr;
}

void NpcVehicleStep(NPC& npc) {
  const float now = Now(npc);
  // 1. Back to our own car, or off it when the player has taken it.
  if (npc.PrevCar) {
    const VehicleManagerOld* prev = ManagerOf(npc.PrevCar);
    const Player* driver = prev ? prev->TheP.Get() : nullptr;
    if (driver && (!npc.IsCompanion || !driver->InVehicle)) {
      npc.ShouldReturnToVehicle = false;
      NpcLeaves(npc);
    } else if (!npc.WasRagdolled && npc.ShouldReturnToVehicle && npc.AtDoor) {
      npc.EnterVehicle = true;
      npc.AtDoor = false;
      npc.AICar = npc.PrevCar;
    }
  } else if (npc.InVehicle && !npc.IsCompanion) {
    // A driver spawned into its car makes it its own and stays at the wheel: hopping out
    // and back in would leave it on foot, far from the player, for a second.
    npc.ShouldReturnToVehicle = false;
    npc.PrevCar = npc.TheVehicle;
  } else if (npc.InVehicle) {
    npc.ShouldReturnToVehicle = false;
    NpcLeaves(npc);
    npc.VehicleinTimestamp = now + kEntryDelay;
  }
  // 2. The companion follows the player in and out.
  if (npc.IsCompanion) {
    const Player* player = ThePlayer(npc);
    if (player && player->InVehicle) {
      npc.ShouldReturnToVehicle = true;
      npc.PrevCar = player->TheVehicle;
    } else if (npc.PrevCar) {
      npc.ShouldReturnToVehicle = false;
      NpcLeaves(npc);
      npc.VehicleinTimestamp = now + kEntryDelay;
    }
  }
  // 3. Told to get out.
  if (npc.TheVehicle && npc.ExitVehicle && now > npc.VehicleoutTimestamp) {
    npc.ExitVehicle = false;
    NpcLeaves(npc);
    npc.VehicleinTimestamp = now + kEntryDelay;
  }
  // 4. Boarding; the companion rides as a passenger and never drives.
  if (npc.EnterVehicle && now > npc.VehicleinTimestamp) {
    npc.EnterVehicle = false;
    npc.TheVehicle = npc.AICar;
    if (!npc.IsCompanion) {
      if (VehicleManagerOld* seats = ManagerOf(npc.TheVehicle)) seats->AIDriver = &npc;
      if (npc.TheVehicle) SetEntryVolume(*npc.TheVehicle, false);
    }
    npc.VehicleoutTimestamp = now + kEntryDelay;
    PutWeaponAway(npc);
  }
}

void SeatNpc(NPC& npc) {
  Object& vehicle = *npc.TheVehicle;
  // Riding along in the player's vehicle leaves it on the player's layer.
  if (vehicle.Layer() != kPlayersLayer) vehicle.SetLayerRecursive(kAiLayer);
  RideOnRidersLayer(npc, true);
  const VehicleManagerOld* seats = vehicle.GetComponent<VehicleManagerOld>();
  if (!seats) return;
  if (!npc.IsCompanion) {
    PlaceAt(npc, seats->Seat);
  } else if (npc.IsVehicleShoot) {
    PlaceAt(npc, seats->PShootSeat);
    npc.WhichWeaponAttack = 1;
  } else {
    PlaceAt(npc, seats->PSeat);
  }
}

}  // namespace

void VehicleStep(Character& character) {
  if (auto* player = dynamic_cast<Player*>(&character)) {
    PlayerVehicleStep(*player);
  } else if (auto* npc = dynamic_cast<NPC*>(&character)) {
    NpcVehicleStep(*npc);
  }
}

void SeatInVehicle(Character& character) {
  if (!character.TheVehicle) return;
  if (auto* player = dynamic_cast<Player*>(&character)) {
    SeatPlayer(*player);
  } else if (auto* npc = dynamic_cast<NPC*>(&character)) {
    SeatNpc(*npc);
  }
}

void ExitVehicleActions(Character& character) {
  if (auto* player = dynamic_cast<Player*>(&character)) {
    PlayerLeaves(*player);
  } else if (auto* npc = dynamic_cast<NPC*>(&character)) {
    NpcLeaves(*npc);
  }
}

}  // namespace roam
