/*
 * Works out where a widget lies by walking the object hierarchy. Rectangles are resolved in canvas
 * units from the root canvas downwards, and the canvas scale is applied once at the end. Nothing
 * is cached, so each call reflects the current hierarchy.
 */
#include "platform/ui/ui_layout.h"

#include <vector>

#include "platform/scene/object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace roam::platform {

std::optional<Rect> CanvasRectOf(const Object& object) {
  const Canvas* canvas = Canvas::RootOf(object);
  if (!canvas) return std::nullopt;
  // The chain from just below the root canvas down to the object.
  std::vector<const Object*> chain;
  for (const Object* o = &object; o && o != &canvas->object(); o = o->transform.Parent()) {
    chain.push_back(o);
  }
  Rect rect = canvas->CanvasRect();
  // Collected from the object upwards, so it is read backwards: each RectIn needs the finished
  // rectangle of its parent. For the root canvas itself the chain is empty and the canvas
  // rectangle is returned.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (const auto* layout = (*it)->GetComponent<RectTransform>()) rect = layout->RectIn(rect);
  }
  return rect;
}

std::optional<Rect> ScreenRectOf(const Object& object) {
  const auto canvasRect = CanvasRectOf(object);
  if (!canvasRect) return std::nullopt;
  const Rect& rect = *canvasRect;
  const float scale = UiScaleOf(object);
  // At scale 2, a rectangle at (10, 20) of 100 by 50 becomes (20, 40) of 200 by 100.
  return Rect(rect.x * scale, rect.y * scale, rect.width * scale, rect.height * scale);
}

float UiScaleOf(const Object& object) {
  const Canvas* canvas = Canvas::RootOf(object);
  return canvas ? canvas->ScaleFactor() : 1.0f;
}

bool IsShownOnScreen(const Object& object) {
  if (!object.ActiveInHierarchy()) return false;
  bool underCanvas = false;
  for (const Object* o = &object; o; o = o->transform.Parent()) {
    if (const Canvas* canvas = o->GetComponent<Canvas>()) {
      // Checked for each canvas on the way up, so a disabled nested canvas hides the object even
      // under an enabled root.
      if (!canvas->Enabled() || canvas->IsWorldSpace()) return false;
      underCanvas = true;
    }
  }
  return underCanvas;
}

}  // namespace roam::platform
