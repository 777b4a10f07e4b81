/*
 * Computes a widget's rectangle from its parent's and converts between its pivot's place on the
 * screen and anchoredPosition. RectIn handles one level of the hierarchy; PlacedPosition starts
 * from the finished screen rectangle, and PlaceAt moves the widget relative to what PlacedPosition
 * reports.
 */
#include "platform/ui/rect_transform.h"

#include "platform/scene/reflection.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_layout.h"

namespace roam::platform {
namespace {

void ReflectVec2(Reflector& reflector, std::string_view name, Vec2& field) {
  reflector.Computed(
      name, ValueKind::Vec3, [&field]() -> Value { return Vec3(field.x, field.y, 0); },
      [&field](const Value& value, std::string& error) {
        const auto* v = std::get_if<Vec3>(&value);
        if (!v) {
          error = "expected [x, y, 0]";
          return false;
        }
        field = Vec2(v->x, v->y);
        return true;
      });
}

}  // namespace

// The pivot is left as it was, and it is the pivot that lands at the offset from the anchor.
void RectTransform::Place(Vec2 anchor, Vec2 size, Vec2 offset) {
  anchorMin = anchorMax = anchor;
  sizeDelta = size;
  anchoredPosition = offset;
}

void RectTransform::Stretch(float margin) {
  anchorMin = Vec2(0, 0);
  anchorMax = Vec2(1, 1);
  pivot = Vec2(0.5f, 0.5f);
  anchoredPosition = Vec2();
  // The delta is added to the anchors' span, so a margin of 10 in a parent 200 wide gives -20 and
  // a width of 180, which the middle pivot centres.
  sizeDelta = Vec2(-2 * margin, -2 * margin);
}

Rect RectTransform::RectIn(const Rect& parent) const {
  const Vec2 lo = parent.PointAt(anchorMin);
  const Vec2 hi = parent.PointAt(anchorMax);
  const Vec2 span = hi - lo;
  const Vec2 size = span + sizeDelta;
  // In a parent from x 0 to 400, with both anchors and the pivot at x 1, width 100 and offset -10,
  // the pivot lands at 390 and the left edge at 290.
  const Vec2 pivotAt(lo.x + span.x * pivot.x + anchoredPosition.x,
                     lo.y + span.y * pivot.y + anchoredPosition.y);
  return Rect(pivotAt.x - size.x * pivot.x, pivotAt.y - size.y * pivot.y, size.x, size.y);
}

std::optional<Vec3> RectTransform::PlacedPosition() const {
  // Only widgets on the screen: the canvas's own object, and a panel in the scene with
  // everything on it, keep their poses in the scene.
  const Canvas* canvas = Canvas::RootOf(object());
  if (!canvas || canvas->IsWorldSpace() || &canvas->object() == &object()) return std::nullopt;
  const std::optional<Rect> rect = ScreenRectOf(object());
  if (!rect) return std::nullopt;
  const Vec2 at = rect->PointAt(pivot);
  return Vec3(at.x, at.y, 0);
}

bool RectTransform::PlaceAt(Vec3 position) {
  const std::optional<Vec3> current = PlacedPosition();
  // False means that nothing was changed, because the widget has no place on the screen to move
  // from.
  if (!current) return false;
  const float scale = UiScaleOf(object());
  // The distance is in pixels and anchoredPosition in canvas units, so 30 pixels at scale 2 add
  // 15. z is ignored.
  anchoredPosition +=
      Vec2(position.x - current->x, position.y - current->y) / (scale > 0 ? scale : 1);
  return true;
}

void RectTransform::Reflect(Reflector& reflector) {
  ReflectVec2(reflector, "anchorMin", anchorMin);
  ReflectVec2(reflector, "anchorMax", anchorMax);
  ReflectVec2(reflector, "pivot", pivot);
  ReflectVec2(reflector, "anchoredPosition", anchoredPosition);
  ReflectVec2(reflector, "sizeDelta", sizeDelta);
}

}  // namespace roam::platform
