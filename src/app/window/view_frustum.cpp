#include "app/window/view_frustum.h"

#include <algorithm>
#include <cmath>

namespace roam {

ViewFrustum::ViewFrustum(const glm::mat4& m) {
  // A point is in view when −w ≤ x, y, z ≤ w in clip space; each bound is a plane in the
  // world made of the matrix's rows.
  const glm::vec4 row[4] = {{m[0][0], m[1][0], m[2][0], m[3][0]},
                            {m[0][1], m[1][1], m[2][1], m[3][1]},
                            {m[0][2], m[1][2], m[2][2], m[3][2]},
                            {m[0][3], m[1][3], m[2][3], m[3][3]}};
  for (int axis = 0; axis < 3; ++axis) {
    planes_[axis * 2] = row[3] + row[axis];
    planes_[axis * 2 + 1] = row[3] - row[axis];
  }
  for (glm::vec4& plane : planes_) {
    const float length = glm::length(glm::vec3(plane));
    if (length > 0) plane /= length;
  }
}

bool ViewFrustum::Touches(const glm::vec3& centre, float radius) const {
  return std::all_of(planes_.begin(), planes_.end(), [&](const glm::vec4& plane) {
    return glm::dot(glm::vec3(plane), centre) + plane.w >= -radius;
  });
}

void PlaceBounds(const glm::mat4& model, const glm::vec3& centre, float radius,
                 glm::vec3& worldCentre, float& worldRadius) {
  worldCentre = glm::vec3(model * glm::vec4(centre, 1));
  const float stretch =
      std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                glm::length(glm::vec3(model[2]))});
  worldRadius = radius * stretch;
}

}  // namespace roam
