#pragma once

#include "platform/math/vec3.h"
#include "platform/render/rect.h"
#include "platform/scene/component.h"

namespace roam::platform {

class Reflector;

// Where a canvas shows: over the whole screen, or as a panel in the scene.
enum class CanvasRenderMode { ScreenSpaceOverlay, WorldSpace };

// The root of a screen interface: it covers the whole screen, and every widget object
// below it is laid out inside it (see RectTransform) and drawn over the 3D view in
// hierarchy order, later siblings on top. Canvases with a higher sortingOrder draw over
// lower ones. A disabled canvas hides and disables everything below it.
//
// A world-space canvas is a panel in the scene instead (a price board, a health bar over
// a head): its own RectTransform's size is its size in canvas units, its object's pose
// places the panel's pivot, and the object's scale turns units into metres. It is read
// from the side its object's forward points away from, and takes no screen presses.
class Canvas : public Component {
  ROAM_COMPONENT(Canvas)
 public:
  int sortingOrder = 0;
  CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;

  // The canvas units → pixels factor: the CanvasScaler's on the same object, else 1.
  float ScaleFactor() const;
  // The screen in pixels and in canvas units (origin bottom-left); for a world-space
  // canvas, its panel in canvas units.
  Vec2 ScreenSize() const;
  Rect CanvasRect() const;
  bool IsWorldSpace() const { return renderMode == CanvasRenderMode::WorldSpace; }

  // The outermost canvas at or above the object (null when none).
  static Canvas* RootOf(const Object& object);

  void Reflect(Reflector& reflector) override;
};

}  // namespace roam::platform
