/*
 * Compares each scenery group's distance from the player with the stored setting and switches the
 * group whole. The setting is read every frame, but the distances only when a check is due.
 */
#include "world/env_optimisation.h"

#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "platform/store/store.h"

namespace roam {

using namespace roam::platform;

void EnvOptimisation::OnStart() {
  TheP = world().FindWithTag("Player");
}

void EnvOptimisation::OnFrame() {
  MinDist = world().store().GetFloat("ObjectDistance");
  const float now = static_cast<float>(world().Time());
  // A check at 10 s with CheckRate 3 makes the next one run on the first frame past 13 s.
  if (!(timestamp < now)) return;
  timestamp = now + CheckRate;
  if (!TheP) return;
  const Vec3 from = TheP->transform.Position();
  for (const Ref<Object>& group : TheGroups) {
    if (!group) continue;
    TheDist = Distance(group->transform.Position(), from);
    // A group exactly at the limit stays on.
    group->SetActive(TheDist <= MinDist);
  }
}

void EnvOptimisation::Reflect(Reflector& r) {
  r.Field("CheckRate", CheckRate);
  r.Field("TheDist", TheDist);
  r.Field("MinDist", MinDist);
}

}  // namespace roam
