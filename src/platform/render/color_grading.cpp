/*
 * Grades one colour in a fixed order: exposure and tint scale it, saturation spreads it from its
 * grey, contrast spreads it from 0.5, and the clamp comes last.
 */
#include "platform/render/color_grading.h"

#include <cmath>

#include "platform/math/mathf.h"
#include "platform/scene/reflection.h"

namespace roam::platform {

Color ColorGrading::Apply(Color c) const {
  const float exposure = std::exp2(postExposure);
  float rgb[3] = {c.r * exposure * colorFilter.r, c.g * exposure * colorFilter.g,
                  c.b * exposure * colorFilter.b};
  // Rec. 709 luma: the grey the saturation blends from.
  const float luma = 0.2126f * rgb[0] + 0.7152f * rgb[1] + 0.0722f * rgb[2];
  for (float& v : rgb) {
    v = luma + (v - luma) * saturation;
    // With contrast 1.15, 0.7 becomes 0.5 + 0.2 × 1.15 = 0.73 and 0.3 becomes 0.27.
    v = 0.5f + (v - 0.5f) * contrast;
    v = Clamp01(v);
  }
  return {rgb[0], rgb[1], rgb[2], c.a};
}

void ColorGrading::Reflect(Reflector& reflector) {
  reflector.Field("postExposure", postExposure);
  reflector.Field("contrast", contrast);
  reflector.Field("saturation", saturation);
  ReflectColor(reflector, "colorFilter", colorFilter);
}

}  // namespace roam::platform
