/*
 * Ages, drops and lays the points of a trail, all in one Simulate call. Enabling the component
 * enters it in the EffectsSystem and disabling takes it out again.
 */
#include "platform/render/trail_renderer.h"

#include <algorithm>

#include "platform/render/effects_system.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"

namespace roam::platform {

Vec3 TrailRenderer::GetPosition(int index) const {
  if (index < 0 || index >= PositionCount()) return {};
  return points_[static_cast<std::size_t>(index)].position;
}

void TrailRenderer::Simulate(float dt) {
  // Written as a negation so that a NaN delta is refused along with zero and negative ones.
  if (!(dt > 0)) return;
  for (Point& p : points_) p.age += dt;
  // Expired points go before a new one is laid, so a trail that has just emptied gets a fresh
  // point at once, even if the object stands still.
  std::erase_if(points_, [this](const Point& p) { return p.age >= time; });
  if (!emitting) return;
  const Vec3 here = transform().Position();
  if (points_.empty() || Distance(points_.back().position, here) >= minVertexDistance) {
    points_.push_back({here, 0});
  }
}

void TrailRenderer::OnEnable() {
  world().GetService<EffectsSystem>().Add(*this);
}

void TrailRenderer::OnDisable() {
  // FindService can yield null, in which case there is no list to leave.
  if (auto* effects = world().FindService<EffectsSystem>()) effects->Remove(*this);
}

void TrailRenderer::Reflect(Reflector& reflector) {
  reflector.Field("emitting", emitting);
  reflector.Field("time", time);
  reflector.Field("minVertexDistance", minVertexDistance);
  reflector.Field("startWidth", startWidth);
  reflector.Field("endWidth", endWidth);
  reflector.ReadOnly("positionCount", ValueKind::Int,
                     [this]() -> Value { return PositionCount(); });
  reflector.Call("Clear", [this] { Clear(); });
}

}  // namespace roam::platform
