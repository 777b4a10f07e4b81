/*
 * Streams a rectangle as its corner and size, not as two corners.
 */
#include "platform/render/rect.h"

#include <ostream>

namespace roam::platform {

std::ostream& operator<<(std::ostream& os, const Rect& rect) {
  return os << "(" << rect.x << ", " << rect.y << ", " << rect.width << ", " << rect.height << ")";
}

}  // namespace roam::platform
