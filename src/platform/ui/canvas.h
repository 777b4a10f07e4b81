#pragma once

#include "platform/math/vec3.h"
#include "platform/render/rect.h"
#include "platform/scene/component.h"

namespace roam::platform {

class Reflector;

// The root of a screen interface: it covers the whole screen, and every widget object
// below it is laid out inside it (see RectTransform) and drawn over the 3D view in
// hierarchy order, later siblings on top. Canvases with a higher sortingOrder draw over
// lower ones. A disabled canvas hides and disables everything below it.
class Canvas : public Component {
  ROAM_COMPONENT(Canvas)
 public:
  int sortingOrder = 0;

  // The canvas units → pixels factor: the CanvasScaler's on the same object, else 1.
  float ScaleFactor() const;
  // The screen in pixels and in canvas units (origin bottom-left).
  Vec2 ScreenSize() const;
  Rect CanvasRect() const;

  // The outermost canvas at or above the object (null when none).
  static Canvas* RootOf(const Object& object);

  void Reflect(Reflector& reflector) override;
};

}  // namespace roam::platform
