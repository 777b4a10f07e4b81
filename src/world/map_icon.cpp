#include "world/map_icon.h"

#include "core/game_manager.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "vehicles/vehicle_manager_old.h"

namespace roam {

using namespace roam::platform;

void MapIcon::OnStart() {
  if (Object* controller = world().FindWithTag("GameController")) {
    TheMan = controller->GetComponent<GameManager>();
  }
  // The tracked thing keeps its icon so that the world's refresh can reach it.
  if (VehicleManagerOld* vehicle = object().GetComponentInParent<VehicleManagerOld>()) {
    vehicle->TheIcon = this;
  }
  object().transform.SetParent(nullptr);
  if (Arrow) {
    Arrow->transform.SetParent(nullptr);
    OrigiArrowScale = Arrow->transform.LocalScale();
  }
}

void MapIcon::ManuallyUpdate() {
  if (!Arrow || !TheP) return;
  Transform& icon = Arrow->transform;
  icon.SetRotation(Quat::Identity());
  icon.SetPosition(TheP->transform.Position() + ArrowPos);
  const bool zoomed = TheMan && TheMan->IsMap;
  icon.SetLocalScale(zoomed ? OrigiArrowScale * TheMan->MapScale : OrigiArrowScale);
}

void MapIcon::Reflect(Reflector& r) {
  r.Field("TheP", TheP);
  r.Field("Arrow", Arrow);
  r.Field("ArrowPos", ArrowPos);
  r.Field("TheMan", TheMan);
}

}  // namespace roam
