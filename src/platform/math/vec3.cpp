/*
 * Implements lengths, angles, projection, interpolation and damping for three-component vectors,
 * and a smaller set for two. Limits are tested on squared lengths, so a root is taken only when
 * the result needs it. Nothing is stored here: SmoothDamp carries its motion in the caller's
 * velocity, which must be passed back on the next call.
 */
#include "platform/math/vec3.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "platform/math/mathf.h"

namespace roam::platform {

namespace {
// Below this length a vector has no usable direction.
constexpr float kMinLength = 1e-5f;
}  // namespace

float Vec3::Magnitude() const {
  return std::sqrt(SqrMagnitude());
}

Vec3 Vec3::Normalized() const {
  const float m = Magnitude();
  // A NaN length also fails this test and gives zero, so callers can detect a missing direction by
  // comparing the result with Zero().
  if (m > kMinLength) return *this / m;
  return Zero();
}

float Distance(Vec3 a, Vec3 b) {
  return (a - b).Magnitude();
}

Vec3 Lerp(Vec3 a, Vec3 b, float t) {
  return LerpUnclamped(a, b, Clamp01(t));
}

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
  const Vec3 d = target - current;
  const float sq = d.SqrMagnitude();
  // Catching zero distance here keeps the division below defined. A negative maxDelta skips this
  // return and moves current away from target.
  if (sq == 0.0f || (maxDelta >= 0.0f && sq <= maxDelta * maxDelta)) return target;
  const float dist = std::sqrt(sq);
  return current + d / dist * maxDelta;
}

float Angle(Vec3 from, Vec3 to) {
  // atan2 of |cross| and dot keeps precision near 0 and 180 degrees, where acos loses it.
  return std::atan2(Cross(from, to).Magnitude(), Dot(from, to)) * kRad2Deg;
}

float SignedAngle(Vec3 from, Vec3 to, Vec3 axis) {
  const float unsignedAngle = Angle(from, to);
  return unsignedAngle * Sign(Dot(axis, Cross(from, to)));
}

Vec3 ProjectOnPlane(Vec3 v, Vec3 normal) {
  return v - Project(v, normal);
}

Vec3 Project(Vec3 v, Vec3 onNormal) {
  const float sq = onNormal.SqrMagnitude();
  if (sq == 0.0f) return Vec3::Zero();
  // Dividing by the squared length lets onNormal have any length: (3, 4, 0) onto (0, 2, 0) gives 8
  // / 4 = 2, hence (0, 4, 0).
  return onNormal * (Dot(v, onNormal) / sq);
}

Vec3 ClampMagnitude(Vec3 v, float maxLength) {
  const float sq = v.SqrMagnitude();
  if (sq > maxLength * maxLength) return v.Normalized() * std::max(0.0f, maxLength);
  return v;
}

Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float maxSpeed,
                float deltaTime) {
  if (!(deltaTime > 0.0f)) return current;
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float decay = SmoothDampDecay(x);
  // A gap longer than maxSpeed * smoothTime is shortened, so the spring aims at a nearer point and
  // its speed stays limited.
  const Vec3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
  const Vec3 clampedTarget = current - change;
  const Vec3 temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  Vec3 output = clampedTarget + (change + temp) * decay;
  // A positive dot product means output has passed the real target: going from 0 to 10, an output
  // of 11 gives 10 * 1.
  if (Dot(target - current, output - target) > 0.0f) {
    output = target;
    velocity = Vec3::Zero();
  }
  return output;
}

std::ostream& operator<<(std::ostream& os, Vec3 v) {
  return os << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}

float Vec2::Magnitude() const {
  return std::sqrt(SqrMagnitude());
}

Vec2 Vec2::Normalized() const {
  const float m = Magnitude();
  if (m > kMinLength) return *this / m;
  return Zero();
}

float Distance(Vec2 a, Vec2 b) {
  return (a - b).Magnitude();
}

Vec2 Lerp(Vec2 a, Vec2 b, float t) {
  return a + (b - a) * Clamp01(t);
}

Vec2 ClampMagnitude(Vec2 v, float maxLength) {
  if (v.SqrMagnitude() > maxLength * maxLength) return v.Normalized() * std::max(0.0f, maxLength);
  return v;
}

std::ostream& operator<<(std::ostream& os, Vec2 v) {
  return os << '(' << v.x << ", " << v.y << ')';
}

}  // namespace roam::platform
