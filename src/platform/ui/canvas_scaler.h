#pragma once

#include "platform/math/vec3.h"
#include "platform/scene/component.h"

namespace roam::platform {

class Reflector;

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

// Scales a canvas to the screen. With ScaleWithScreenSize the interface is designed for
// `referenceResolution` and scaled by the screen's width (matchWidthOrHeight 0), its
// height (1) or a mix between, blended in log space so that halving one dimension and
// doubling the other cancel out. With ConstantPixelSize the factor is `scaleFactor`.
class CanvasScaler : public Component {
  ROAM_COMPONENT(CanvasScaler)
 public:
  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  Vec2 referenceResolution{1280, 720};
  float matchWidthOrHeight = 0;  // 0 width .. 1 height; values outside count as the nearer end
  float scaleFactor = 1;         // ConstantPixelSize

  // The factor for this screen (pixels per canvas unit); 1 for an empty reference.
  float ComputeScaleFactor(Vec2 screenSize) const;
  // The same for the world's current screen.
  float CurrentScaleFactor() const;

  void Reflect(Reflector& reflector) override;
};

}  // namespace roam::platform
