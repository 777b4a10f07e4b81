#pragma once

#include <iosfwd>

#include "platform/math/vec3.h"

namespace roam::platform {

// An axis-aligned rectangle: screen pixels, canvas units or a normalised viewport, as the
// user says. x and y are the corner with the smallest coordinates.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float width_, float height_)
      : x(x_), y(y_), width(width_), height(height_) {}
  static constexpr Rect MinMax(Vec2 min, Vec2 max) {
    return {min.x, min.y, max.x - min.x, max.y - min.y};
  }

  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vec2 Min() const { return {x, y}; }
  constexpr Vec2 Max() const { return {x + width, y + height}; }
  constexpr Vec2 Size() const { return {width, height}; }
  constexpr Vec2 Center() const { return {x + width / 2, y + height / 2}; }
  // Edges included, so a press on the border counts as inside.
  constexpr bool Contains(Vec2 p) const {
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
  // The point at normalised coordinates (0,0 = Min, 1,1 = Max).
  constexpr Vec2 PointAt(Vec2 normalized) const {
    return {x + width * normalized.x, y + height * normalized.y};
  }
};

constexpr bool operator==(const Rect& a, const Rect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
constexpr bool operator!=(const Rect& a, const Rect& b) {
  return !(a == b);
}

// "(x, y, width, height)".
std::ostream& operator<<(std::ostream& os, const Rect& rect);

}  // namespace roam::platform
