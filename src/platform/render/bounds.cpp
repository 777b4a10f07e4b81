/*
 * Builds axis-aligned boxes from corners or points, tests them and grows them. Storage is centre
 * and half-size, so the tests and the growing go through Min() and Max(), and growing rebuilds the
 * box with MinMax.
 */
#include "platform/render/bounds.h"

namespace roam::platform {

Bounds Bounds::MinMax(Vec3 min, Vec3 max) {
  Bounds b;
  b.center = (min + max) * 0.5f;
  // Set directly because the two-argument constructor takes a full size: corners at 0 and 4 give
  // centre 2 and extent 2.
  b.extents = (max - min) * 0.5f;
  return b;
}

Bounds Bounds::Of(std::span<const Vec3> points) {
  if (points.empty()) return {};
  Vec3 min = points.front();
  Vec3 max = points.front();
  for (Vec3 p : points) {
    // The qualified name is needed: inside the class, plain Min finds the member function.
    min = roam::platform::Min(min, p);
    max = roam::platform::Max(max, p);
  }
  return MinMax(min, max);
}

bool Bounds::Contains(Vec3 p) const {
  const Vec3 lo = Min();
  const Vec3 hi = Max();
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& other) const {
  const Vec3 aMin = Min(), aMax = Max(), bMin = other.Min(), bMax = other.Max();
  // Boxes that only share a face count as intersecting.
  return aMin.x <= bMax.x && aMax.x >= bMin.x && aMin.y <= bMax.y && aMax.y >= bMin.y &&
         aMin.z <= bMax.z && aMax.z >= bMin.z;
}

void Bounds::Encapsulate(Vec3 point) {
  *this = MinMax(roam::platform::Min(Min(), point), roam::platform::Max(Max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
  *this = MinMax(roam::platform::Min(Min(), other.Min()), roam::platform::Max(Max(), other.Max()));
}

}  // namespace roam::platform
