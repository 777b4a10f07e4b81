#pragma once

#include <optional>

#include "platform/render/rect.h"

namespace roam::platform {

class Object;
class Canvas;

// Layout of widget objects: the screen rectangle of an object under a canvas, in pixels
// with the origin at the bottom-left of the screen (as input reports positions).
//
// The root canvas covers the screen; each object below it takes the rectangle its
// RectTransform gives inside its parent's rectangle, and an object without one fills its
// parent. Nothing when the object is under no canvas.
std::optional<Rect> ScreenRectOf(const Object& object);
// The same rectangle in its root canvas's units, before the canvas scale (for a world-space
// canvas: in its panel, origin at the panel's bottom-left corner).
std::optional<Rect> CanvasRectOf(const Object& object);
// The pixels-per-canvas-unit factor that applies to the object (1 under no canvas).
float UiScaleOf(const Object& object);
// Whether the object's widgets are shown on the screen: active in the hierarchy and under
// a live canvas that is not a panel in the world.
bool IsShownOnScreen(const Object& object);

}  // namespace roam::platform
