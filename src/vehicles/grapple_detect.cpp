/*
 * Passes a press on the object to the map as a waypoint tap, through the manager that OnStart
 * finds by tag; without that manager, or while the map is closed, the press is dropped.
 */
#include "vehicles/grapple_detect.h"

#include "core/game_manager.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "world/map_cam.h"

namespace roam {

using namespace roam::platform;

void GrappleDetect::OnStart() {
  if (Object* controller = world().FindWithTag("GameController")) {
    TheMan = controller->GetComponent<GameManager>();
  }
}

void GrappleDetect::OnPress(const PointerPress& press) {
  GameManager* man = TheMan.Get();
  if (!man || !man->IsMap) return;
  const Device& device = world().device();
  WaypointTap(*man, press.screenPoint, device.screenWidth, device.screenHeight);
}

void GrappleDetect::Reflect(Reflector& r) {
  r.Field("TheMan", TheMan);
}

}  // namespace roam
