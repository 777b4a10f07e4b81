/*
 * Runs one round of ground probes per interval, holding the last answer between rounds and while
 * the owner rides.
 */
#include "characters/raycast_major.h"

#include "characters/character.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"

namespace roam {

using namespace roam::platform;

void RaycastMajor::OnFrame() {
  const auto now = static_cast<float>(world().Time());
  if (!(timestamp < now)) return;
  // A round at 2.0 s with CheckRate 0.1 allows the next after 2.1 s.
  timestamp = now + CheckRate;
  const Character* owner = ProbeOwner(object());
  if (owner && !owner->InVehicle) Probe();
}

void RaycastMajor::Probe() {
  for (const Ref<Object>& origin : CheckPos) {
    if (!origin) continue;
    const Transform& t = origin->transform;
    HasHit = CastProbe(world(), t.Position(), t.Forward(), Dist, HitPos);
    // Going on would let a later origin's miss overwrite this hit.
    if (HasHit) return;
  }
}

void RaycastMajor::Reflect(Reflector& r) {
  r.Field("Dist", Dist);
  r.Field("HasHit", HasHit);
  r.Field("HitPos", HitPos);
  r.ReadOnly("IgnoreRaycastLayer", ValueKind::Int, [] { return Value(IgnoreRaycastLayer); });
  r.Field("CheckRate", CheckRate);
}

}  // namespace roam
