/*
 * Closes part of the gap to the target each late frame, in position and in rotation, so the
 * camera's object trails it and eases in as the gap shrinks.
 */
#include "characters/follow_target_camera.h"

#include "platform/math/quat.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"

namespace roam {

using namespace roam::platform;

void FollowTargetCamera::OnLateFrame() {
  const Object* target = Target.Get();
  if (!target) return;
  // A target pointing straight up or down has no heading of its own.
  Vec3 heading = target->transform.Forward();
  heading.y = 0;
  heading = heading.SqrMagnitude() > 1e-12f ? heading.Normalized() : Vec3::Forward();

  const float dt = world().DeltaTime();
  Transform& t = transform();
  // At 5 per second and a 0.02 s frame the factor is 0.1, a tenth of the remaining gap.
  t.SetPositionAndRotation(
      Lerp(t.Position(), target->transform.Position(), PositionFolowForce * dt),
      Slerp(t.Rotation(), Quat::LookRotation(heading), RotationFolowForce * dt));
}

void FollowTargetCamera::Reflect(Reflector& r) {
  r.Field("Target", Target);
  r.Field("PositionFolowForce", PositionFolowForce);
  r.Field("RotationFolowForce", RotationFolowForce);
}

}  // namespace roam
