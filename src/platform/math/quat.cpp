#include "platform/math/quat.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "platform/math/mathf.h"

namespace roam::platform {

namespace {

// Below this |cos(pitch)| the rotation counts as gimbal-locked: yaw and roll turn about the
// same axis, so only their sum (or difference) matters and roll reads as 0.
constexpr double kGimbalCos = 1e-5;

constexpr double kPiD = 3.14159265358979323846;

// Rotation matrix (row-major) to quaternion, for orthonormal matrices.
Quat FromMatrix(double m00, double m01, double m02, double m10, double m11, double m12, double m20,
                double m21, double m22) {
  double x, y, z, w;
  const double trace = m00 + m11 + m22;
  if (trace > 0.0) {
    const double s = std::sqrt(trace + 1.0) * 2.0;
    w = 0.25 * s;
    x = (m21 - m12) / s;
    y = (m02 - m20) / s;
    z = (m10 - m01) / s;
  } else if (m00 > m11 && m00 > m22) {
    const double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
    w = (m21 - m12) / s;
    x = 0.25 * s;
    y = (m01 + m10) / s;
    z = (m02 + m20) / s;
  } else if (m11 > m22) {
    const double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
    w = (m02 - m20) / s;
    x = (m01 + m10) / s;
    y = 0.25 * s;
    z = (m12 + m21) / s;
  } else {
    const double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
    w = (m10 - m01) / s;
    x = (m02 + m20) / s;
    y = (m12 + m21) / s;
    z = 0.25 * s;
  }
  return Quat(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z),
              static_cast<float>(w))
      .Normalized();
}

Quat SlerpUnclamped(Quat a, Quat b, float t) {
  double d = Dot(a, b);
  double sign = 1.0;
  if (d < 0.0) {  // q and -q are the same rotation: take the short way
    d = -d;
    sign = -1.0;
  }
  double wa, wb;
  if (d > 0.9995) {
    wa = 1.0 - t;
    wb = t;
  } else {
    const double theta = std::acos(std::min(d, 1.0));
    const double s = std::sin(theta);
    wa = std::sin((1.0 - t) * theta) / s;
    wb = std::sin(t * theta) / s;
  }
  wb *= sign;
  return Quat(static_cast<float>(wa * a.x + wb * b.x), static_cast<float>(wa * a.y + wb * b.y),
              static_cast<float>(wa * a.z + wb * b.z), static_cast<float>(wa * a.w + wb * b.w))
      .Normalized();
}

}  // namespace

Quat Quat::Euler(float pitchX, float yawY, float rollZ) {
  // Closed form of AngleAxis(yaw, Up) * AngleAxis(pitch, Right) * AngleAxis(roll, Forward).
  const double hx = pitchX * (kPiD / 360.0);
  const double hy = yawY * (kPiD / 360.0);
  const double hz = rollZ * (kPiD / 360.0);
  const double sx = std::sin(hx), cx = std::cos(hx);
  const double sy = std::sin(hy), cy = std::cos(hy);
  const double sz = std::sin(hz), cz = std::cos(hz);
  return Quat(static_cast<float>(cy * sx * cz + sy * cx * sz),
              static_cast<float>(sy * cx * cz - cy * sx * sz),
              static_cast<float>(cy * cx * sz - sy * sx * cz),
              static_cast<float>(cy * cx * cz + sy * sx * sz));
}

Quat Quat::Euler(Vec3 degrees) {
  return Euler(degrees.x, degrees.y, degrees.z);
}

Vec3 Quat::EulerAngles() const {
  double qx = x, qy = y, qz = z, qw = w;
  const double n = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
  if (n == 0.0 || !std::isfinite(n)) return Vec3::Zero();
  qx /= n, qy /= n, qz /= n, qw /= n;
  // The matrix entries R = Ry(yaw) * Rx(pitch) * Rz(roll) is read from:
  //   R01 = sy sp cr - cy sr   R02 = sy cp   R00 = cy cr + sy sp sr
  //   R10 = cp sr   R11 = cp cr   R12 = -sp
  //   R22 = cy cp
  const double r00 = 1.0 - 2.0 * (qy * qy + qz * qz);
  const double r01 = 2.0 * (qx * qy - qw * qz);
  const double r02 = 2.0 * (qx * qz + qw * qy);
  const double r10 = 2.0 * (qx * qy + qw * qz);
  const double r11 = 1.0 - 2.0 * (qx * qx + qz * qz);
  const double r12 = 2.0 * (qy * qz - qw * qx);
  const double r22 = 1.0 - 2.0 * (qx * qx + qy * qy);

  const double sp = -r12;
  const double cp = std::sqrt(r02 * r02 + r22 * r22);
  double pitch, yaw, roll;
  if (cp < kGimbalCos) {
    // Looking straight down (sp = 1): R00 = cos(yaw - roll), R01 = sin(yaw - roll).
    // Straight up (sp = -1): R00 = cos(yaw + roll), R01 = -sin(yaw + roll).
    pitch = sp > 0.0 ? kPiD / 2.0 : -kPiD / 2.0;
    yaw = std::atan2(sp > 0.0 ? r01 : -r01, r00);
    roll = 0.0;
  } else {
    pitch = std::atan2(sp, cp);
    yaw = std::atan2(r02, r22);
    roll = std::atan2(r10, r11);
  }
  const double toDeg = 180.0 / kPiD;
  return {NormalizeAngle360(static_cast<float>(pitch * toDeg)),
          NormalizeAngle360(static_cast<float>(yaw * toDeg)),
          NormalizeAngle360(static_cast<float>(roll * toDeg))};
}

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
  const double len =
      std::sqrt(static_cast<double>(axis.x) * axis.x + static_cast<double>(axis.y) * axis.y +
                static_cast<double>(axis.z) * axis.z);
  if (len == 0.0 || !std::isfinite(len)) return Identity();
  const double half = degrees * (kPiD / 360.0);
  const double s = std::sin(half) / len;
  return Quat(static_cast<float>(axis.x * s), static_cast<float>(axis.y * s),
              static_cast<float>(axis.z * s), static_cast<float>(std::cos(half)));
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
  const Vec3 f = forward.Normalized();
  if (f == Vec3::Zero()) return Identity();
  Vec3 r = Cross(up, f);
  if (r.SqrMagnitude() < 1e-12f) {
    // Up is zero or along forward: tilt straight from +z, which keeps the object's up
    // pointing the way it would after a plain pitch.
    return FromToRotation(Vec3::Forward(), f);
  }
  r = r.Normalized();
  const Vec3 u = Cross(f, r);
  // Columns are the rotated axes: x -> r, y -> u, z -> f.
  return FromMatrix(r.x, u.x, f.x, r.y, u.y, f.y, r.z, u.z, f.z);
}

Quat Quat::FromToRotation(Vec3 from, Vec3 to) {
  const Vec3 a = from.Normalized();
  const Vec3 b = to.Normalized();
  if (a == Vec3::Zero() || b == Vec3::Zero()) return Identity();
  const float d = Dot(a, b);
  if (d < -0.999999f) {
    // Opposite directions: half a turn about any perpendicular axis; prefer turning about
    // up so a flat direction turns round flat.
    Vec3 axis = ProjectOnPlane(Vec3::Up(), a);
    if (axis.SqrMagnitude() < 1e-6f) axis = ProjectOnPlane(Vec3::Right(), a);
    axis = axis.Normalized();
    return Quat(axis.x, axis.y, axis.z, 0.0f);
  }
  // The half-way quaternion: (a x b, 1 + a.b) normalised is the rotation by the angle
  // between them.
  const Vec3 c = Cross(a, b);
  return Quat(c.x, c.y, c.z, 1.0f + d).Normalized();
}

Quat Quat::Inverse() const {
  const float n2 = Dot(*this, *this);
  if (n2 == 0.0f) return Identity();
  return Quat(-x / n2, -y / n2, -z / n2, w / n2);
}

Quat Quat::Normalized() const {
  const double n = std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y +
                             static_cast<double>(z) * z + static_cast<double>(w) * w);
  if (n < 1e-12 || !std::isfinite(n)) return Identity();
  return Quat(static_cast<float>(x / n), static_cast<float>(y / n), static_cast<float>(z / n),
              static_cast<float>(w / n));
}

Vec3 Quat::Forward() const {
  return *this * Vec3::Forward();
}
Vec3 Quat::Up() const {
  return *this * Vec3::Up();
}
Vec3 Quat::Right() const {
  return *this * Vec3::Right();
}

Quat operator*(Quat a, Quat b) {
  return Quat(
      a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
      a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
}

Vec3 operator*(Quat q, Vec3 v) {
  // v + w t + u x t with t = 2 (u x v), u the vector part: q v q* for a unit q.
  const Vec3 u(q.x, q.y, q.z);
  const Vec3 t = 2.0f * Cross(u, v);
  return v + q.w * t + Cross(u, t);
}

float Angle(Quat a, Quat b) {
  const Quat r = a.Normalized().Inverse() * b.Normalized();
  const float vec = Vec3(r.x, r.y, r.z).Magnitude();
  return 2.0f * std::atan2(vec, std::fabs(r.w)) * kRad2Deg;
}

Quat Slerp(Quat a, Quat b, float t) {
  return SlerpUnclamped(a, b, Clamp01(t));
}

Quat Lerp(Quat a, Quat b, float t) {
  t = Clamp01(t);
  const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
  const float wa = 1.0f - t;
  const float wb = t * sign;
  return Quat(wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w)
      .Normalized();
}

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
  const float angle = Angle(from, to);
  if (angle == 0.0f || maxDegrees >= angle) return to;
  return SlerpUnclamped(from, to, maxDegrees / angle);
}

std::ostream& operator<<(std::ostream& os, Quat q) {
  return os << '(' << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ')';
}

}  // namespace roam::platform
