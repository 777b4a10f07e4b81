#pragma once

#include <vector>

#include "platform/math/vec3.h"
#include "platform/render/color.h"
#include "platform/scene/component.h"

namespace roam::platform {

class Reflector;

// A polyline through a list of points, e.g. a rope. Points are world positions when
// `useWorldSpace`, else local to the object.
class LineRenderer : public Component {
  ROAM_COMPONENT(LineRenderer)
 public:
  bool useWorldSpace = true;
  bool loop = false;  // joins the last point to the first
  float startWidth = 1;
  float endWidth = 1;
  Color startColor = Color::White();
  Color endColor = Color::White();

  int PositionCount() const { return static_cast<int>(positions_.size()); }
  // New points start at the origin; a negative count reads as 0.
  void SetPositionCount(int count);
  // Out-of-range indexes are ignored (and read as zero).
  void SetPosition(int index, Vec3 position);
  Vec3 GetPosition(int index) const;
  void SetPositions(std::vector<Vec3> positions) { positions_ = std::move(positions); }
  const std::vector<Vec3>& Positions() const { return positions_; }
  // Point i in world space.
  Vec3 WorldPosition(int index) const;
  // Sets both widths.
  void SetWidth(float width) { startWidth = endWidth = width; }

  void Reflect(Reflector& reflector) override;

 private:
  std::vector<Vec3> positions_;
};

}  // namespace roam::platform
