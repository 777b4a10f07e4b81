#include "platform/ui/canvas.h"

#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas_scaler.h"

namespace roam::platform {

float Canvas::ScaleFactor() const {
  const CanvasScaler* scaler = object().GetComponent<CanvasScaler>();
  if (!scaler || !scaler->Enabled()) return 1;
  const float factor = scaler->CurrentScaleFactor();
  return factor > 0 ? factor : 1.0f;
}

Vec2 Canvas::ScreenSize() const {
  const Device& device = world().device();
  return {static_cast<float>(device.screenWidth), static_cast<float>(device.screenHeight)};
}

Rect Canvas::CanvasRect() const {
  const Vec2 screen = ScreenSize();
  const float scale = ScaleFactor();
  return Rect(0, 0, screen.x / scale, screen.y / scale);
}

Canvas* Canvas::RootOf(const Object& object) {
  Canvas* root = nullptr;
  for (const Object* o = &object; o; o = o->transform.Parent()) {
    if (Canvas* canvas = o->GetComponent<Canvas>()) root = canvas;
  }
  return root;
}

void Canvas::Reflect(Reflector& reflector) {
  reflector.Field("sortingOrder", sortingOrder);
  reflector.ReadOnly("scaleFactor", ValueKind::Float, [this]() -> Value { return ScaleFactor(); });
}

}  // namespace roam::platform
