/*
 * Places, turns and hides the waypoint arrow, its beacon and its distance label from the game
 * manager's state. OnFrame works out what to point at and sets the arrow's place on foot;
 * OnLateFrame sets place and size over a vehicle. The beacon's position comes from the map
 * camera's ActualPos, which MapCam fills in its own late step.
 */
#include "world/location_pointer.h"

#include "characters/player.h"
#include "core/board_facing.h"
#include "core/game_manager.h"
#include "core/shown.h"
#include "platform/math/number_format.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "platform/ui/text.h"
#include "progression/challenge.h"
#include "vehicles/vehicle_manager_old.h"
#include "world/map_cam.h"

namespace roam {

using namespace roam::platform;

namespace {

// Closer than this to the beacon the arrow has nothing left to show.
constexpr float kArrowHideRange = 20;
// The beacon stands this high over a hunted card.
const Vec3 kCardBeaconLift(0, 10, 0);
const Vec3 kOnFootScale(0.2f, 0.2f, 0.2f);

}  // namespace

void LocationPointer::OnStart() {
  if (!TheMan) {
    if (Object* controller = world().FindWithTag("GameController"))
      TheMan = controller->GetComponent<GameManager>();
  }
  // Without a parent the beacon keeps its world position between the moves made in OnFrame.
  if (TargetLocation) TargetLocation->transform.SetParent(nullptr);
}

void LocationPointer::OnFrame() {
  const GameManager* man = TheMan.Get();
  if (!man) return;
  // A zero MapLocation stands for no waypoint, so the world origin itself can't be one.
  const bool waypoint = !man->IsMap && man->MapLocation != Vec3::Zero();
  // A challenge passes this test even with the map open or no waypoint set, since it has targets
  // of its own.
  if (!waypoint && !man->InChallenge) {
    SetShown(DistanceShow, false);
    SetShown(VisibleParts, false);
    SetShown(TargetLocation, false);
    return;
  }
  SetShown(DistanceShow, !man->InChallenge);
  if (!man->InChallenge) ShowLabel();
  if (MapCamera) {
    // MapCam::OnLateFrame writes the bare card position into this same field, so the lift is added
    // to MapLocation each frame and never piles up: a card at height 3 puts the beacon at 13.
    if (man->CardHunt) MapCamera->ActualPos = man->MapLocation + kCardBeaconLift;
    if (TargetLocation) {
      TargetLocation->transform.SetPosition(MapCamera->ActualPos);
      TargetLocation->SetActive(true);
    }
  }
  const Object* target = man->InChallenge ? ChallengeTarget() : TargetLocation.Get();
  // With no target the arrow keeps the heading it had.
  if (target) transform().LookAt(target->transform.Position());

  if (!TargetPlayer) return;
  const Vec3 player = TargetPlayer->transform.Position();
  // A missing Player counts as on foot. In a vehicle, place and size are left to OnLateFrame.
  if (const Player* p = man->TheP.Get(); !p || !p->InVehicle) {
    transform().SetPosition(player + Offset + PlayerOffset);
    transform().SetLocalScale(kOnFootScale);
  }
  if (TargetLocation) {
    SetShown(VisibleParts,
             platform::Distance(player, TargetLocation->transform.Position()) > kArrowHideRange);
  }
}

void LocationPointer::ShowLabel() {
  if (!TargetPlayer || !TargetLocation) return;
  // The member Distance hides the free function of that name, hence the qualified call. The value
  // is kept up to date even when there is no label to write it to.
  Distance =
      platform::Distance(TargetPlayer->transform.Position(), TargetLocation->transform.Position());
  if (!DistanceShow) return;
  if (const Object* camera = world().FindWithTag("MainCamera"))
    TurnToViewer(DistanceShow->transform, camera->transform.Position());
  if (Text* label = FindTextInChildren(*DistanceShow))
    label->text = FormatGrouped(Distance, world().device().digitGrouping) + " M";
}

// Uses TheMan unchecked: OnFrame, its caller, has already returned if it is null.
const Object* LocationPointer::ChallengeTarget() const {
  const Object* running = TheMan->TheChallenge.Get();
  const Challenge* challenge = running ? running->GetComponent<Challenge>() : nullptr;
  if (!challenge) return nullptr;
  // The first gate must be active in the hierarchy, so a gate under a switched-off parent gives
  // way to the last checkpoint.
  if (challenge->FirstPos && challenge->FirstPos->ActiveInHierarchy())
    return challenge->FirstPos.Get();
  return challenge->CheckPoints.empty() ? nullptr : challenge->CheckPoints.back().Get();
}

// After everything has moved: over a vehicle the arrow takes that vehicle's own place and
// size, pointer shown or not.
void LocationPointer::OnLateFrame() {
  const Player* player = TheMan ? TheMan->TheP.Get() : nullptr;
  if (!player || !player->InVehicle || !player->TheVehicle || !TargetPlayer) return;
  const auto* vehicle = player->TheVehicle->GetComponent<VehicleManagerOld>();
  // A vehicle without this component leaves the arrow's place and size as they were last set.
  if (!vehicle) return;
  transform().SetPosition(TargetPlayer->transform.Position() + Offset + vehicle->GpsDist);
  transform().SetLocalScale(vehicle->GpsScale);
}

void LocationPointer::Reflect(Reflector& r) {
  r.Field("TargetPlayer", TargetPlayer);
  r.Field("TargetLocation", TargetLocation);
  r.Field("TheMan", TheMan);
  r.Field("VisibleParts", VisibleParts);
  r.Field("Offset", Offset);
  r.Field("MapCamera", MapCamera);
  r.Field("PlayerOffset", PlayerOffset);
  r.Field("DistanceShow", DistanceShow);
  r.Field("Distance", Distance);
}

}  // namespace roam
