/*
 * Stores a terrain grid and offers it both to the simulation and to direct height queries.
 * SetHeights swaps in new samples and raises the version, and DescribeShape passes a pointer to
 * them along with that version. HeightAtLocal reads the same samples itself, without going through
 * the simulation.
 */
#include "platform/physics/height_field_collider.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/detail/shape_desc.h"
#include "platform/scene/reflection.h"

namespace roam::platform {

bool HeightFieldCollider::SetHeights(int countX, int countZ, std::vector<float> heights) {
  if (countX < 2 || countZ < 2 ||
      heights.size() != static_cast<std::size_t>(countX) * static_cast<std::size_t>(countZ)) {
    return false;
  }
  countX_ = countX;
  countZ_ = countZ;
  heights_ = std::move(heights);
  ++version_;
  SettingsChanged();
  return true;
}

float HeightFieldCollider::HeightAtLocal(float x, float z) const {
  if (countX_ < 2 || countZ_ < 2 || !(cellSize > 0)) return 0;
  const float gx = std::clamp((x - center->x) / cellSize, 0.0f, static_cast<float>(countX_ - 1));
  const float gz = std::clamp((z - center->z) / cellSize, 0.0f, static_cast<float>(countZ_ - 1));
  // On the far edge gx equals countX_ - 1, where no cell starts. With 5 samples, gx = 4 gives i =
  // 3 and u = 1, so i + 1 stays inside the grid.
  const int i = std::min(static_cast<int>(gx), countX_ - 2);
  const int j = std::min(static_cast<int>(gz), countZ_ - 2);
  const float u = gx - static_cast<float>(i);
  const float v = gz - static_cast<float>(j);
  auto h = [this](int a, int b) { return heights_[static_cast<std::size_t>(b * countX_ + a)]; };
  // Each cell is split along the diagonal from (i + 1, j) to (i, j + 1), as the simulation
  // splits it.
  float height;
  // Both formulas agree on the diagonal: corner heights 0, 1, 2 and 4 give 1.5 at u = v = 0.5.
  if (u + v <= 1) {
    height = h(i, j) + u * (h(i + 1, j) - h(i, j)) + v * (h(i, j + 1) - h(i, j));
  } else {
    height = h(i + 1, j + 1) + (1 - u) * (h(i, j + 1) - h(i + 1, j + 1)) +
             (1 - v) * (h(i + 1, j) - h(i + 1, j + 1));
  }
  return height + center->y;
}

void HeightFieldCollider::Reflect(Reflector& reflector) {
  Collider::Reflect(reflector);
  cellSize.Reflect(reflector, "cellSize");
}

void HeightFieldCollider::DescribeShape(detail::ShapeDesc& desc) const {
  desc.kind = detail::ShapeDesc::Kind::HeightField;
  desc.heights = &heights_;
  desc.countX = countX_;
  desc.countZ = countZ_;
  desc.cellSize = cellSize;
  desc.version = version_;
  desc.alwaysStatic = true;
}

}  // namespace roam::platform
