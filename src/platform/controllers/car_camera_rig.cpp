/*
 * Keeps a smoothed heading of the target and derives from it both the spot to move to and, with
 * `faceHeading`, the rotation. OnLateFrame eases and Snap jumps through the same routine, Follow.
 * OnEnable drops the stored heading, so the next Follow starts from the target's own.
 */
#include "platform/controllers/car_camera_rig.h"

#include <cmath>

#include "platform/math/mathf.h"
#include "platform/math/quat.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"

namespace roam::platform {
namespace {

// The heading (yaw, degrees) of a transform's forward axis on the ground plane.
float HeadingOf(const Transform& t, float fallback) {
  const Vec3 f = t.Forward();
  // Forward points almost straight up or down here and has no usable heading, so the caller's last
  // yaw stands in.
  if (f.x * f.x + f.z * f.z < 1e-6f) return fallback;
  return std::atan2(f.x, f.z) * kRad2Deg;
}

}  // namespace

void CarCameraRig::OnEnable() {
  hasYaw_ = false;
}

void CarCameraRig::Snap() {
  Follow(0, true);
}

void CarCameraRig::OnLateFrame() {
  Follow(world().DeltaTime(), false);
}

void CarCameraRig::Follow(float dt, bool snap) {
  Object* followed = target.Get();
  if (!followed) return;
  const Transform& t = followed->transform;
  const float targetYaw = HeadingOf(t, yaw_);
  if (!hasYaw_) {
    yaw_ = targetYaw;
    hasYaw_ = true;
  }
  // The exponential share keeps the easing independent of frame rate: toward a still heading, two
  // steps of dt/2 cover as much as one of dt. With turnSpeed 3 and dt 0.1, 1 - exp(-0.3) closes
  // about 26 % of the gap.
  yaw_ = snap ? targetYaw : LerpAngle(yaw_, targetYaw, 1.0f - std::exp(-turnSpeed * dt));
  const Vec3 back = Quat::Euler(0, yaw_, 0) * Vec3::Back();
  const Vec3 spot = t.Position() + back * distance + Vec3::Up() * height;

  Transform& rig = transform();
  Vec3 position = rig.Position();
  if (snap || Distance(position, spot) > snapDistance) {
    position = spot;
  } else {
    position = Lerp(position, spot, 1.0f - std::exp(-followSpeed * dt));
  }
  if (faceHeading) {
    rig.SetPositionAndRotation(position, Quat::Euler(pitch, yaw_, 0));
    return;
  }
  // Measured from the new position, so the aim fits where the rig ends up; a near-zero vector
  // gives no direction, and the old rotation stays.
  const Vec3 look = t.Position() + Vec3::Up() * lookHeight - position;
  rig.SetPositionAndRotation(
      position, look.SqrMagnitude() > 1e-8f ? Quat::LookRotation(look) : rig.Rotation());
}

void CarCameraRig::Reflect(Reflector& r) {
  r.Field("target", target);
  r.Field("distance", distance);
  r.Field("height", height);
  r.Field("lookHeight", lookHeight);
  r.Field("followSpeed", followSpeed);
  r.Field("turnSpeed", turnSpeed);
  r.Field("snapDistance", snapDistance);
  r.Field("faceHeading", faceHeading);
  r.Field("pitch", pitch);
  r.Call("Snap", [this] { Snap(); });
}

}  // namespace roam::platform
