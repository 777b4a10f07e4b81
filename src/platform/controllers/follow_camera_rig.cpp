/*
 * Eases a smoothed pivot and heading toward a target and writes the rig's transform from the two.
 * The frame and physics-step callbacks both lead to Follow, and updateInPhysicsStep lets just one
 * of them through. OnEnable clears placed_, so the next Follow jumps to the target instead of
 * gliding in from a stale pose.
 */
#include "platform/controllers/follow_camera_rig.h"

#include <cmath>

#include "platform/math/mathf.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"

namespace roam::platform {

void FollowCameraRig::OnEnable() {
  placed_ = false;
}

void FollowCameraRig::Snap() {
  Follow(0, true);
}

void FollowCameraRig::OnLateFrame() {
  if (!updateInPhysicsStep) Follow(world().DeltaTime(), false);
}

void FollowCameraRig::OnPhysicsStep() {
  if (updateInPhysicsStep) Follow(world().FixedDeltaTime(), false);
}

Quat FollowCameraRig::WantedRotation() const {
  const Object* followed = target.Get();
  Vec3 direction = followed->transform.Forward();
  if (velocityHeadingSpeed > 0) {
    if (const RigidBody* body = followed->GetComponent<RigidBody>()) {
      const Vec3 v = body->Velocity();
      if (v.Magnitude() > velocityHeadingSpeed) direction = v;
    }
  }
  if (!followTilt) direction.y = 0;
  // With followTilt off, a target pointing straight up or down leaves no ground direction, so the
  // last smoothed heading is kept.
  if (direction.SqrMagnitude() < 1e-8f) return heading_;
  return Quat::LookRotation(direction, Vec3::Up());
}

void FollowCameraRig::Follow(float dt, bool snap) {
  if (!target) return;
  const Vec3 wantedPivot = target->transform.Position();
  const Quat wantedHeading = WantedRotation();
  if (snap || !placed_) {
    pivot_ = wantedPivot;
    heading_ = wantedHeading;
    placed_ = true;
  } else {
    // The exponential makes the smoothing independent of step length: at moveSpeed 3 and dt 0.02
    // it closes 1 − e^−0.06, about 5.8 % of the gap.
    pivot_ = Lerp(pivot_, wantedPivot, 1.0f - std::exp(-moveSpeed * dt));
    heading_ = Slerp(heading_, wantedHeading, 1.0f - std::exp(-turnSpeed * dt));
  }
  transform().SetPositionAndRotation(pivot_ + heading_ * offset, heading_);
}

void FollowCameraRig::Reflect(Reflector& r) {
  r.Field("target", target);
  r.Field("moveSpeed", moveSpeed);
  r.Field("turnSpeed", turnSpeed);
  r.Field("offset", offset);
  r.Field("followTilt", followTilt);
  r.Field("velocityHeadingSpeed", velocityHeadingSpeed);
  r.Field("updateInPhysicsStep", updateInPhysicsStep);
  r.Call("Snap", [this] { Snap(); });
}

}  // namespace roam::platform
