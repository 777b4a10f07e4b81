/*
 * Hitches a trailer to the player's vehicle with a joint and, if it carries cargo, keeps handing
 * out paid delivery jobs. Each frame settles the cargo job first, then drops a joint that has let
 * go, renews the hitch offer and reads the hitch keys. EngageTrailer and DisengageTrailer keep the
 * joint, TargetVehicle and the vehicle's TheTrailer in step, and the delivery test relies on these
 * links. EngageTrailer judges by the Distance that HitchOffer measured, so the offer has to run
 * before it. The job on tow is published through the shared Shipment.
 */
#include "vehicles/trailer.h"

#include <algorithm>
#include <initializer_list>
#include <limits>

#include "characters/player.h"
#include "core/board_facing.h"
#include "core/game_manager.h"
#include "core/shown.h"
#include "platform/math/mathf.h"
#include "platform/math/number_format.h"
#include "platform/physics/character_joint.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "platform/ui/text.h"
#include "progression/g_ads.h"
#include "progression/money.h"
#include "vehicles/shipment.h"
#include "vehicles/vehicle_manager_old.h"
#include "world/map_icon.h"

namespace roam {

using namespace roam::platform;

namespace {

using Locations = std::vector<Ref<Object>>;

constexpr float kDeliveryRange = 5;     // m from the destination
constexpr float kPriceBoardRange = 10;  // m from the player
// Draws of a job's location before the choice stops leaving it to chance: a list where no
// location can meet the rules would otherwise stall the game.
constexpr int kMaxDraws = 64;

// How far a distance lies outside [min, max]; 0 inside.
float OutsideWindow(float distance, float min, float max) {
  if (distance < min) return min - distance;
  if (distance > max) return distance - max;
  return 0;
}

// A location index for a job: `candidate` first, then uniform draws, until one is not in
// `exclusions` and lies within [min, max] of `from`. When the draws run out, the location
// nearest to the window that is not excluded; when every location is excluded, the
// exclusions are let go from the last one back (the first matters most). -1 only for a
// list without a single location in it.
int ChooseLocation(const Locations& locations, int candidate, std::initializer_list<int> exclusions,
                   Vec3 from, float min, float max, Random& random) {
  const int count = static_cast<int>(locations.size());
  const auto excluded = [&](int index, std::size_t kept) {
    return std::find(exclusions.begin(), exclusions.begin() + kept, index) !=
           exclusions.begin() + kept;
  };
  const auto outside = [&](int index) {
    return OutsideWindow(
        Distance(from, locations[static_cast<std::size_t>(index)]->transform.Position()), min, max);
  };
  // Must be asked before outside, which dereferences the slot; it turns down empty slots as well
  // as indices beyond the list.
  const auto usable = [&](int index) {
    return index >= 0 && index < count && locations[static_cast<std::size_t>(index)];
  };
  for (int draw = 0; draw < kMaxDraws; ++draw) {
    if (usable(candidate) && !excluded(candidate, exclusions.size()) && outside(candidate) == 0)
      return candidate;
    candidate = random.Range(0, count);
  }
  // For two exclusions the body sees kept as 2, 1 and 0. An allowed location inside the window
  // that the draws happened to miss is still found here, since its off is 0.
  for (std::size_t kept = exclusions.size() + 1; kept-- > 0;) {
    int best = -1;
    float bestOutside = std::numeric_limits<float>::infinity();
    for (int index = 0; index < count; ++index) {
      if (!usable(index) || excluded(index, kept)) continue;
      // For a window of 100 to 500, a location at 80 is off by 20 and one at 620 by 120, so the
      // first wins; on a tie the lower index stays.
      const float off = outside(index);
      if (off < bestOutside) best = index, bestOutside = off;
    }
    if (best >= 0) return best;
  }
  return -1;
}

int ListLength(const Shipment* shipment, bool petrol) {
  if (!shipment) return 0;
  return static_cast<int>(petrol ? shipment->PetrolFactoryLocs.size()
                                 : shipment->LumberLocations.size());
}

}  // namespace

void Trailer::OnStart() {
  if (Object* player = world().FindWithTag("Player")) TheP = player->GetComponent<Player>();
  if (Object* controller = world().FindWithTag("GameController")) {
    ShipManager = controller->GetComponent<Shipment>();
    TheMan = controller->GetComponent<GameManager>();
  }
  Cam = world().FindWithTag("MainCamera");
  TheJoint = object().GetComponent<CharacterJoint>();
  StartPos = transform().Position();
  PrevRand = world().random().Range(0, ListLength(ShipManager.Get(), PetrolCargo));
  // A first job set in the scene: the next one moves on from its destination, as after a
  // delivery.
  if (CurrentTarget && ShipManager) {
    const Locations& destinations =
        PetrolCargo ? ShipManager->AutoShopLocs : ShipManager->LumberLocations;
    const auto served = std::find(destinations.begin(), destinations.end(), CurrentTarget);
    if (served != destinations.end())
      Rand = PrevRand = static_cast<int>(served - destinations.begin());
  }
}

VehicleManagerOld* Trailer::PlayerVehicle() const {
  if (!TheP || !TheP->InVehicle || !TheP->TheVehicle) return nullptr;
  return TheP->TheVehicle->GetComponent<VehicleManagerOld>();
}

void Trailer::OnFrame() {
  if (HasCargo)
    CargoManager();
  else
    SetShown(PriceDetailsDisplay, false);
  // An unhitched joint goes a frame after it let go.
  if (TheJoint && !TheJoint->connectedBody) {
    world().Remove(*TheJoint);
    // SafePositions takes TheJoint as the sign of a hitched trailer, so recovery can start once it
    // is cleared; the next EngageTrailer builds a new joint.
    TheJoint = nullptr;
  }
  HitchOffer();
  if (world().input().GetKeyDown("L")) DisengageTrailer();
  if (world().input().GetKeyDown("K")) EngageTrailer();
}

void Trailer::HitchOffer() {
  GameManager* manager = TheMan.Get();
  if (!manager) return;
  const VehicleManagerOld* vehicle = PlayerVehicle();
  if (!vehicle) {
    manager->TrailerToBe = nullptr;
    return;
  }
  if (vehicle->GrapplePullPoint)
    Distance =
        platform::Distance(transform().Position(), vehicle->GrapplePullPoint->transform.Position());
  // TrailerToBe is shared by the trailers, so one that is out of range withdraws the offer only if
  // it is its own.
  if (vehicle->GrapplePullPoint && Distance <= MinDist && !TargetVehicle)
    manager->TrailerToBe = &object();
  else if (manager->TrailerToBe.Get() == &object())
    manager->TrailerToBe = nullptr;
}

void Trailer::EngageTrailer() {
  VehicleManagerOld* vehicle = PlayerVehicle();
  // Distance is the value HitchOffer last measured. With two trailers in range, the first to
  // engage sets the vehicle's TheTrailer and so shuts out the second.
  if (!vehicle || !vehicle->GrapplePullPoint || Distance > MinDist || TargetVehicle ||
      vehicle->TheTrailer)
    return;
  auto* body = vehicle->object().GetComponent<RigidBody>();
  if (!body) return;
  if (!TheJoint) {
    CharacterJoint& joint = object().AddComponent<CharacterJoint>();
    joint.axis = Vec3(0, 1, 0);
    joint.enableProjection = true;
    if (TargetPropJoint) {
      joint.lowTwistLimit = TargetPropJoint->lowTwistLimit;
      joint.highTwistLimit = TargetPropJoint->highTwistLimit;
    }
    TheJoint = &joint;
  }
  if (!TheJoint->connectedBody) {
    // The colliders are off during the move so that the trailer does not hit the vehicle while it
    // is lined up. The pose is set before the body is connected, so the joint starts out aligned.
    SetShown(Colliders, false);
    transform().SetPositionAndRotation(vehicle->GrapplePullPoint->transform.Position(),
                                       vehicle->transform().Rotation());
    // The joint may be one that DisengageTrailer switched off earlier in this frame and that has
    // not been removed yet.
    TheJoint->SetEnabled(true);
    TheJoint->connectedBody = body;
    SetShown(Colliders, true);
  }
  vehicle->TheTrailer = &object();
  TargetVehicle = &vehicle->object();
}

void Trailer::DisengageTrailer() {
  if (TheJoint) {
    TheJoint->connectedBody = nullptr;
    // Let go at once: a joint without a body would hold the trailer to the world until
    // it goes, and a delivered trailer is moved to its next pick-up point this frame.
    TheJoint->SetEnabled(false);
  }
  SetShown(Colliders, true);
  // The joint is dealt with before this check, so a trailer joined without a TargetVehicle is let
  // go as well.
  if (!TargetVehicle) return;
  if (auto* vehicle = TargetVehicle->GetComponent<VehicleManagerOld>())
    if (vehicle->TheTrailer.Get() == &object()) vehicle->TheTrailer = nullptr;
  TargetVehicle = nullptr;
}

void Trailer::AssignNewLoc() {
  if (PetrolCargo)
    petrolAssignNewLoc();
  else
    LumberAssignNewLoc();
}

void Trailer::petrolAssignNewLoc() {
  if (ShipManager) AssignFrom(ShipManager->AutoShopLocs, ShipManager->PetrolFactoryLocs, false);
}

void Trailer::LumberAssignNewLoc() {
  if (ShipManager) AssignFrom(ShipManager->LumberLocations, ShipManager->LumberLocations, true);
}

void Trailer::AssignFrom(const Locations& destinations, const Locations& pickups,
                         bool pickupMustDiffer) {
  if (!TheP) return;
  const Vec3 player = TheP->transform().Position();
  Random& random = world().random();
  const int destination = ChooseLocation(destinations, Rand, {PrevRand}, player, MinTransportDist,
                                         MaxTransportDist, random);
  if (destination < 0) return;
  // Next time Rand is tried first but PrevRand excludes it, so another destination is drawn unless
  // the list holds no other.
  Rand = PrevRand = destination;
  CurrentTarget = destinations[static_cast<std::size_t>(Rand)];

  // Lumber uses one list for both ends, so equal indices mean the same place; petrol's indices
  // belong to two lists and cannot be compared. The destination stands first among the exclusions
  // and is let go last: with two places, destination 0 and last pick-up 1, place 1 is used again.
  const int pickup =
      pickupMustDiffer
          ? ChooseLocation(pickups, Rand2, {Rand, prevRand2}, player, 0, MaxTransportDist, random)
          : ChooseLocation(pickups, Rand2, {prevRand2}, player, 0, MaxTransportDist, random);
  if (pickup < 0) return;
  Rand2 = prevRand2 = pickup;
  const Object& place = *pickups[static_cast<std::size_t>(Rand2)];
  transform().SetPositionAndRotation(place.transform.Position(), place.transform.Rotation());
  if (auto* body = object().GetComponent<RigidBody>()) {
    // A trailer still rolling from the delivery would otherwise carry its speed to the new place.
    body->SetVelocity(Vec3());
    body->SetAngularVelocity(Vec3());
  }
  StartPos = transform().Position();
  StartTarget = pickups[static_cast<std::size_t>(Rand2)];
}

void Trailer::CargoManager() {
  if (!CurrentTarget) AssignNewLoc();
  if (!CurrentTarget) return;  // no place to deliver to in this world
  TargetDist = platform::Distance(transform().Position(), CurrentTarget->transform.Position());

  const VehicleManagerOld* vehicle = PlayerVehicle();
  // A trailer that rolls in unhitched, or behind a vehicle the player is not in, earns nothing.
  if (TargetDist < kDeliveryRange && TargetVehicle && vehicle &&
      &vehicle->object() == TargetVehicle.Get()) {
    // Price still holds the previous frame's figure, for the job being finished; the new job's
    // price is worked out further down.
    EarnMoney(world().store(), RoundToInt(Price));
    // Comes before AssignNewLoc, which moves the trailer: a joint still connected would pull the
    // vehicle along.
    DisengageTrailer();
    PrevTarget = CurrentTarget;
    prevRand2 = Rand2;
    AssignNewLoc();
    if (TheMan) TheMan->PlayPaymentSound();
    ShowInterstitialAd(*this);
  }

  // With a multiplier of 2, a destination 300 m in a straight line from the start pays 600,
  // whatever route is driven.
  Price = platform::Distance(StartPos, CurrentTarget->transform.Position()) * MoneyMultiplier;
  if (PriceText)
    PriceText->text = FormatGrouped(RoundHalfEven(Price), world().device().digitGrouping);

  PlayerDist = TheP ? platform::Distance(transform().Position(), TheP->transform().Position())
                    : std::numeric_limits<float>::infinity();
  const bool showBoard = PlayerDist < kPriceBoardRange && ShipManager && !ShipManager->OnMission;
  SetShown(PriceDetailsDisplay, showBoard);
  if (showBoard && Cam) TurnToViewer(PriceDetailsDisplay->transform, Cam->transform.Position());

  if (!ShipManager) return;
  // After a delivery above, TargetVehicle and the vehicle's TheTrailer are already empty, so the
  // mission ends and its waypoint is cleared in this same frame.
  const bool towingThis = TargetVehicle && vehicle && &vehicle->object() == TargetVehicle.Get();
  if (towingThis) {
    ShipManager->OnMission = true;
    ShipManager->ActiveCargo = &object();
  } else if (!vehicle || !vehicle->TheTrailer) {
    // Makes DisableMap run once, as towing ends; called by idle trailers on each frame, it would
    // wipe a waypoint set in the meantime.
    if (ShipManager->OnMission) {
      ShipManager->OnMission = false;
      ShipManager->DisableMap();
    }
    ShipManager->ActiveCargo = nullptr;
  }
}

void Trailer::Reflect(Reflector& r) {
  r.Field("HasCargo", HasCargo);
  r.Field("PetrolCargo", PetrolCargo);
  r.Field("MoneyMultiplier", MoneyMultiplier);
  r.Field("MinDist", MinDist);
  r.Field("MinTransportDist", MinTransportDist);
  r.Field("MaxTransportDist", MaxTransportDist);
  r.Field("TheJoint", TheJoint);
  r.Field("TargetPropJoint", TargetPropJoint);
  r.Field("Colliders", Colliders);
  r.Field("trailerpos", trailerpos);
  r.Field("PriceDetailsDisplay", PriceDetailsDisplay);
  r.Field("PriceText", PriceText);
  r.Field("Distance", Distance);
  r.Field("TargetVehicle", TargetVehicle);
  r.Field("CurrentTarget", CurrentTarget);
  r.Field("PrevTarget", PrevTarget);
  r.Field("StartPos", StartPos);
  r.Field("TargetDist", TargetDist);
  r.Field("Price", Price);
  r.Field("TheIcon", TheIcon);
  r.Call("EngageTrailer", [this] { EngageTrailer(); });
  r.Call("DisengageTrailer", [this] { DisengageTrailer(); });
  r.Call("AssignNewLoc", [this] { AssignNewLoc(); });
}

}  // namespace roam
