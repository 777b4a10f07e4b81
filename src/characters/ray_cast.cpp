#include "characters/ray_cast.h"

#include "characters/character.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "vehicles/vehicle_manager_old.h"

namespace roam {

using namespace roam::platform;

void RayCast::OnPhysicsStep() {
  if (const Character* owner = ProbeOwner(object())) {
    // In a vehicle the sensor rides along unread; its last answer stays.
    if (owner->InVehicle) return;
  } else {
    // A vehicle's front sensor works for the AI driving it.
    const VehicleManagerOld* vehicle = object().GetComponentInParent<VehicleManagerOld>();
    if (!vehicle || !vehicle->IsAi) return;
  }
  HasHit = CastProbe(world(), transform().Position(), transform().Forward(), Dist, HitPos);
}

void RayCast::Reflect(Reflector& r) {
  r.Field("Dist", Dist);
  r.Field("HasHit", HasHit);
  r.Field("HitPos", HitPos);
  r.ReadOnly("IgnoreRaycastLayer", ValueKind::Int, [] { return Value(IgnoreRaycastLayer); });
}

}  // namespace roam
