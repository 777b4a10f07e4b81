#pragma once

#include <cstdint>
#include <vector>

#include "platform/physics/collider.h"

namespace roam::platform {

// Terrain: a grid of heights (metres, local y) with `countX` × `countZ` samples, row by row
// (sample (i, j) is heights[j × countX + i]) spaced `cellSize` metres apart. Sample (0, 0)
// lies at the object's origin plus `center`, and the grid spreads along local +x and +z.
// A height field is always static: it ignores any rigid body above it.
class HeightFieldCollider : public Collider {
  ROAM_COMPONENT(HeightFieldCollider)
 public:
  ColliderSetting<float> cellSize{this, 1.0f};

  // Needs at least 2 × 2 samples and countX × countZ heights; returns false otherwise.
  bool SetHeights(int countX, int countZ, std::vector<float> heights);
  int CountX() const { return countX_; }
  int CountZ() const { return countZ_; }
  const std::vector<float>& Heights() const { return heights_; }
  // The height of the surface at a local (x, z), between samples by the two triangles of
  // each cell; outside the grid, the nearest edge.
  float HeightAtLocal(float x, float z) const;

  void Reflect(Reflector& reflector) override;
  void DescribeShape(detail::ShapeDesc& desc) const override;

 private:
  int countX_ = 0;
  int countZ_ = 0;
  std::vector<float> heights_;
  std::uint64_t version_ = 0;
};

}  // namespace roam::platform
