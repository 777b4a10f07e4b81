/*
 * Rewrites the map waypoint each frame while OnMission is set, so it follows the cargo when the
 * trailer gets a new destination. Trailer sets OnMission and ActiveCargo and ends them when towing
 * stops.
 */
#include "vehicles/shipment.h"

#include "core/game_manager.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "vehicles/trailer.h"

namespace roam {

using namespace roam::platform;

void Shipment::OnStart() {
  if (Object* controller = world().FindWithTag("GameController"))
    manager_ = controller->GetComponent<GameManager>();
}

void Shipment::OnFrame() {
  if (!OnMission || !manager_) return;
  // A delivery and a card hunt would fight over the one waypoint: the delivery wins.
  if (manager_->HuntVehicleCards) manager_->HuntVehicleCards = nullptr;
  const Trailer* cargo = ActiveCargo ? ActiveCargo->GetComponent<Trailer>() : nullptr;
  if (cargo && cargo->CurrentTarget)
    manager_->MapLocation = cargo->CurrentTarget->transform.Position();
}

// OnMission has to be false before this is called, or the next frame writes the waypoint again.
void Shipment::DisableMap() {
  if (manager_) manager_->MapLocation = Vec3();
}

void Shipment::Reflect(Reflector& r) {
  r.Field("OnMission", OnMission);
  r.Field("ActiveCargo", ActiveCargo);
  r.Call("DisableMap", [this] { DisableMap(); });
}

}  // namespace roam
