#pragma once

#include <span>

#include "platform/math/vec3.h"

namespace roam::platform {

// An axis-aligned box given by its centre and half-size.
struct Bounds {
  Vec3 center;
  Vec3 extents;  // half the size on each axis

  constexpr Bounds() = default;
  constexpr Bounds(Vec3 center_, Vec3 size) : center(center_), extents(size * 0.5f) {}
  static Bounds MinMax(Vec3 min, Vec3 max);
  // The smallest box holding every point (a zero box at the origin for none).
  static Bounds Of(std::span<const Vec3> points);

  constexpr Vec3 Size() const { return extents * 2.0f; }
  constexpr Vec3 Min() const { return center - extents; }
  constexpr Vec3 Max() const { return center + extents; }
  bool Contains(Vec3 point) const;  // faces included
  bool Intersects(const Bounds& other) const;
  // Grows the box to hold the point or box.
  void Encapsulate(Vec3 point);
  void Encapsulate(const Bounds& other);
};

}  // namespace roam::platform
