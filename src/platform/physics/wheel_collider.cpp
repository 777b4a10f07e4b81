/*
 * Turns tyre slip into a friction coefficient and answers where a wheel is and what it stands on.
 * The pose and ground queries only read what the last physics step left in the private fields, so
 * between steps they lag behind changes to the settings.
 */
#include "platform/physics/wheel_collider.h"

#include <cmath>

#include "platform/physics/detail/shape_desc.h"
#include "platform/scene/reflection.h"

namespace roam::platform {

float WheelFrictionCurve::Evaluate(float slip) const {
  slip = std::fabs(slip);
  float value;
  if (slip <= extremumSlip) {
    // An extremum at zero slip would divide by zero, so the peak value is used at once.
    value = extremumSlip > 0 ? extremumValue * slip / extremumSlip : extremumValue;
  } else if (slip < asymptoteSlip) {
    // The divisor is above zero here, since slip lies strictly between the two. With the default
    // curve, slip 0.6 gives t = 0.5, s = 0.5 and a value of 0.75.
    const float t = (slip - extremumSlip) / (asymptoteSlip - extremumSlip);
    // Smooth fall from the extremum to the asymptote.
    const float s = t * t * (3 - 2 * t);
    value = extremumValue + (asymptoteValue - extremumValue) * s;
  } else {
    value = asymptoteValue;
  }
  return value * stiffness;
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
  if (!grounded_) return false;
  hit = hit_;
  return true;
}

Vec3 WheelCollider::WorldCenter() const {
  return transform().TransformPoint(center);
}

void WheelCollider::GetWorldPose(Vec3& position, Quat& rotation) const {
  const Quat base = transform().Rotation();
  const Vec3 up = base * Vec3::Up();
  position = WorldCenter() - up * travel_;
  // Read right to left: the wheel spins about its own axle, then steers, then takes the object's
  // rotation. Swapping the first two would keep the axle from turning with the steering.
  rotation =
      base * Quat::AngleAxis(steerAngle, Vec3::Up()) * Quat::AngleAxis(spinAngle_, Vec3::Right());
}

void WheelCollider::Reflect(Reflector& reflector) {
  Collider::Reflect(reflector);
  reflector.Field("radius", radius);
  reflector.Field("suspensionDistance", suspensionDistance);
  reflector.Field("spring", suspensionSpring.spring);
  reflector.Field("damper", suspensionSpring.damper);
  reflector.Field("targetPosition", suspensionSpring.targetPosition);
  reflector.Field("mass", mass);
  reflector.Field("wheelDampingRate", wheelDampingRate);
  reflector.Field("forceAppPointDistance", forceAppPointDistance);
  reflector.Field("motorTorque", motorTorque);
  reflector.Field("brakeTorque", brakeTorque);
  reflector.Field("steerAngle", steerAngle);
  reflector.Field("forwardStiffness", forwardFriction.stiffness);
  reflector.Field("sidewaysStiffness", sidewaysFriction.stiffness);
  reflector.ReadOnly("rpm", ValueKind::Float, [this]() -> Value { return rpm_; });
  reflector.ReadOnly("isGrounded", ValueKind::Bool, [this]() -> Value { return grounded_; });
}

void WheelCollider::DescribeShape(detail::ShapeDesc& desc) const {
  // Kind None keeps the wheel from becoming a solid shape.
  desc.kind = detail::ShapeDesc::Kind::None;
}

}  // namespace roam::platform
