#pragma once

#include <iosfwd>

#include "platform/math/vec3.h"

namespace roam::platform {

// A rotation as a unit quaternion. Axes: +x right, +y up, +z forward (left-handed: yaw
// +90 about +y turns +z into +x; positive pitch about +x tilts +z down toward -y).
struct Quat {
  float x = 0, y = 0, z = 0, w = 1;

  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quat Identity() { return {0, 0, 0, 1}; }

  // Euler angles in degrees (x pitch, y yaw, z roll), composed as yaw * pitch * roll
  // (roll applied first): Euler(p, y, r) == AngleAxis(y, Up) * AngleAxis(p, Right) *
  // AngleAxis(r, Forward).
  static Quat Euler(float pitchX, float yawY, float rollZ);
  static Quat Euler(Vec3 degrees);
  // Degrees, each in [0, 360), such that Euler(EulerAngles()) gives this rotation back. At
  // pitch 90 or 270 (gimbal lock) the roll reads as 0 and the yaw carries the rest.
  Vec3 EulerAngles() const;

  // Rotation by degrees about axis (any length; identity for a zero axis).
  static Quat AngleAxis(float degrees, Vec3 axis);
  // Rotation whose forward is `forward` and whose up is as close to `up` as possible.
  // Identity for a zero forward; when forward is parallel to up another up is chosen.
  static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());
  // Shortest rotation turning direction `from` into direction `to`.
  static Quat FromToRotation(Vec3 from, Vec3 to);

  Quat Inverse() const;
  Quat Normalized() const;

  // *this * Vec3::Forward() / Up() / Right().
  Vec3 Forward() const;
  Vec3 Up() const;
  Vec3 Right() const;
};

// Hamilton product: (a * b) * v == a * (b * v), so b is applied first.
Quat operator*(Quat a, Quat b);
// v rotated by q.
Vec3 operator*(Quat q, Vec3 v);
// Exact component equality (use Angle(a, b) to compare rotations).
constexpr bool operator==(Quat a, Quat b) {
  return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
constexpr bool operator!=(Quat a, Quat b) {
  return !(a == b);
}

constexpr float Dot(Quat a, Quat b) {
  return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}
// Angle in degrees, 0..180, of the rotation taking a to b (q and -q count as equal).
float Angle(Quat a, Quat b);
// Spherical interpolation along the shortest path, t clamped to 0..1.
Quat Slerp(Quat a, Quat b, float t);
// Normalised linear interpolation along the shortest path, t clamped to 0..1.
Quat Lerp(Quat a, Quat b, float t);
// Turns from toward to by at most maxDegrees, never past it.
Quat RotateTowards(Quat from, Quat to, float maxDegrees);

// "(x, y, z, w)".
std::ostream& operator<<(std::ostream& os, Quat q);

}  // namespace roam::platform
