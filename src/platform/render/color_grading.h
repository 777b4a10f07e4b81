#pragma once

#include "platform/render/color.h"
#include "platform/scene/component.h"

namespace roam::platform {

class Reflector;

// A colour-grading screen effect on a camera's object: while enabled, every drawn colour
// passes through Apply. The defaults give a warm, saturated, stylised picture.
class ColorGrading : public Component {
  ROAM_COMPONENT(ColorGrading)
 public:
  float postExposure = 0.1f;                // stops: brightness × 2^postExposure
  float contrast = 1.15f;                   // around mid-grey 0.5
  float saturation = 1.3f;                  // 0 = grey, 1 = unchanged
  Color colorFilter{1.0f, 0.96f, 0.9f, 1};  // tint multiplied in

  // The graded colour (alpha unchanged), channels clamped to 0..1. Applies even while
  // disabled; drawing asks only when enabled.
  Color Apply(Color color) const;

  void Reflect(Reflector& reflector) override;
};

}  // namespace roam::platform
