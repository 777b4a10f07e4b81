#pragma once

#include <array>
#include <glm/glm.hpp>

namespace roam {

// The space a view-projection shows (a camera's pyramid, the sun's box over the shadow
// area), as six planes facing in. Lets drawing skip what cannot reach the picture.
class ViewFrustum {
 public:
  explicit ViewFrustum(const glm::mat4& viewProjection);
  // False only when the whole ball lies outside one plane (so a ball near a corner may
  // pass though it is out of sight; it is then clipped as before).
  bool Touches(const glm::vec3& centre, float radius) const;

 private:
  std::array<glm::vec4, 6> planes_{};  // xyz the inward normal (unit), w the offset
};

// The ball round a mesh's corners, `centre` and `radius` in its own space, carried by
// `model` into the world (a stretched ball grows to its longest axis).
void PlaceBounds(const glm::mat4& model, const glm::vec3& centre, float radius,
                 glm::vec3& worldCentre, float& worldRadius);

}  // namespace roam
