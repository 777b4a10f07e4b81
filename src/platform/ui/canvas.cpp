/*
 * Works out a canvas's scale and rectangle and finds the canvas an object belongs to. A screen
 * canvas divides the device's pixels by ScaleFactor, while a world-space one takes its size from
 * its own RectTransform.
 */
#include "platform/ui/canvas.h"

#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/rect_transform.h"

namespace roam::platform {

float Canvas::ScaleFactor() const {
  if (IsWorldSpace()) return 1;  // units become metres by the object's scale instead
  const CanvasScaler* scaler = object().GetComponent<CanvasScaler>();
  if (!scaler || !scaler->Enabled()) return 1;
  const float factor = scaler->CurrentScaleFactor();
  // CanvasRect divides by this, so zero, a negative factor or NaN becomes 1.
  return factor > 0 ? factor : 1.0f;
}

Vec2 Canvas::ScreenSize() const {
  const Device& device = world().device();
  return {static_cast<float>(device.screenWidth), static_cast<float>(device.screenHeight)};
}

Rect Canvas::CanvasRect() const {
  if (IsWorldSpace()) {
    const RectTransform* panel = object().GetComponent<RectTransform>();
    return panel ? Rect(0, 0, panel->sizeDelta.x, panel->sizeDelta.y) : Rect(0, 0, 100, 100);
  }
  const Vec2 screen = ScreenSize();
  const float scale = ScaleFactor();
  // A 1920 by 1080 screen at factor 1.5 is 1280 by 720 canvas units.
  return Rect(0, 0, screen.x / scale, screen.y / scale);
}

Canvas* Canvas::RootOf(const Object& object) {
  Canvas* root = nullptr;
  for (const Object* o = &object; o; o = o->transform.Parent()) {
    // The walk goes on after a match, so a canvas higher up replaces one nested inside it.
    if (Canvas* canvas = o->GetComponent<Canvas>()) root = canvas;
  }
  return root;
}

void Canvas::Reflect(Reflector& reflector) {
  reflector.Field("sortingOrder", sortingOrder);
  reflector.Enum("renderMode", renderMode, 2);
  reflector.ReadOnly("scaleFactor", ValueKind::Float, [this]() -> Value { return ScaleFactor(); });
}

}  // namespace roam::platform
