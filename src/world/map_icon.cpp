/*
 * Hands each tracked thing a reference to its icon, then cuts the icon loose to stand on its own
 * in the scene. From then on the world manager's refresh reaches it through that reference and
 * calls ManuallyUpdate.
 */
#include "world/map_icon.h"

#include "core/game_manager.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "progression/auto_shop.h"
#include "progression/challenge.h"
#include "vehicles/trailer.h"
#include "vehicles/vehicle_manager_old.h"

namespace roam {

using namespace roam::platform;

namespace {

// A kind not found up the hierarchy is skipped, so one call per kind covers whatever the icon
// hangs under.
template <class Tracked>
void Register(const Object& object, MapIcon& icon) {
  if (Tracked* tracked = object.GetComponentInParent<Tracked>()) tracked->TheIcon = &icon;
}

}  // namespace

void MapIcon::OnStart() {
  if (Object* controller = world().FindWithTag("GameController")) {
    TheMan = controller->GetComponent<GameManager>();
  }
  // The tracked thing keeps its icon so that the world's refresh can reach it.
  Register<AutoShop>(object(), *this);
  Register<VehicleManagerOld>(object(), *this);
  Register<Trailer>(object(), *this);
  Register<Challenge>(object(), *this);
  // Must come after the registrations, which search upward through the parents cut here.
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
  // Computed from the original scale, so repeated refreshes don't add up: original 2 at MapScale 3
  // gives 6 each time.
  icon.SetLocalScale(zoomed ? OrigiArrowScale * TheMan->MapScale : OrigiArrowScale);
}

void MapIcon::Reflect(Reflector& r) {
  r.Field("TheP", TheP);
  r.Field("Arrow", Arrow);
  r.Field("ArrowPos", ArrowPos);
  r.Field("TheMan", TheMan);
}

}  // namespace roam
