/*
 * Compares two shape descriptions field by field with no tolerance on the floats, so the smallest
 * change in a dimension, or a new version alone, makes them unequal.
 */
#include "platform/physics/detail/shape_desc.h"

namespace roam::platform::detail {

bool operator==(const ShapeDesc& a, const ShapeDesc& b) {
  return a.kind == b.kind && a.halfExtents == b.halfExtents && a.radius == b.radius &&
         a.height == b.height && a.direction == b.direction && a.vertices == b.vertices &&
         a.indices == b.indices && a.heights == b.heights && a.countX == b.countX &&
         a.countZ == b.countZ && a.cellSize == b.cellSize && a.version == b.version &&
         a.alwaysStatic == b.alwaysStatic;
}

}  // namespace roam::platform::detail
