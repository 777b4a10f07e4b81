/*
 * Stores the line's points and hands them out as stored or in world space. WorldPosition reads
 * through GetPosition and so shares its range check, and the reflected count and width go through
 * the public setters.
 */
#include "platform/render/line_renderer.h"

#include <algorithm>

#include "platform/scene/reflection.h"

namespace roam::platform {

void LineRenderer::SetPositionCount(int count) {
  positions_.resize(static_cast<std::size_t>(std::max(0, count)));
}

void LineRenderer::SetPosition(int index, Vec3 position) {
  if (index >= 0 && index < PositionCount()) positions_[static_cast<std::size_t>(index)] = position;
}

Vec3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= PositionCount()) return {};
  return positions_[static_cast<std::size_t>(index)];
}

Vec3 LineRenderer::WorldPosition(int index) const {
  const Vec3 p = GetPosition(index);
  // An index out of range gives the world origin in world mode, but the transformed local origin
  // otherwise.
  return useWorldSpace ? p : transform().TransformPoint(p);
}

void LineRenderer::Reflect(Reflector& reflector) {
  reflector.Computed(
      "positionCount", ValueKind::Int, [this]() -> Value { return PositionCount(); },
      [this](const Value& value, std::string& error) {
        if (const auto* i = std::get_if<int>(&value)) {
          SetPositionCount(*i);
          return true;
        }
        error = "expected an integer";
        return false;
      });
  // Reads the start width but writes both: widths 1 and 3 read as 1, and writing 2 makes both 2.
  reflector.Number(
      "width", [this] { return startWidth; }, [this](float v) { SetWidth(v); });
  reflector.Field("startWidth", startWidth);
  reflector.Field("endWidth", endWidth);
  reflector.Field("useWorldSpace", useWorldSpace);
  reflector.Field("loop", loop);
}

}  // namespace roam::platform
