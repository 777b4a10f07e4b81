/*
 * Each frame this turns its object to one object's scaled pitch and another's yaw and roll, or
 * leaves it alone if either is missing.
 */
#include "characters/copy_rot.h"

#include "platform/scene/reflection.h"
#include "platform/scene/world.h"

namespace roam {

using namespace roam::platform;

void CopyRot::OnFrame() {
  if (!TargetRot || !ParentTransform) return;
  const Vec3 pitchFrom = TargetRot->transform.EulerAngles();
  const Vec3 turnFrom = ParentTransform->transform.EulerAngles();
  // Only `TheRot.x` matters here: at 0.5, a pitch of 20 becomes 10.
  transform().SetEulerAngles(Vec3(pitchFrom.x * TheRot.x, turnFrom.y, turnFrom.z));
}

void CopyRot::Reflect(Reflector& r) {
  r.Field("TargetRot", TargetRot);
  r.Field("TheRot", TheRot);
  r.Field("ParentTransform", ParentTransform);
}

}  // namespace roam
