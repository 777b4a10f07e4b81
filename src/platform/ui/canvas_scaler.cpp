/*
 * Computes how many pixels one canvas unit takes, from a fixed factor or from the screen's size
 * against the reference. ComputeScaleFactor needs only a size, so it can be asked about any
 * screen; CurrentScaleFactor feeds it the device's.
 */
#include "platform/ui/canvas_scaler.h"

#include <cmath>

#include "platform/math/mathf.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"

namespace roam::platform {

float CanvasScaler::ComputeScaleFactor(Vec2 screen) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
  // Written as a negated test so that NaN also ends here. The logarithms below need positive
  // ratios.
  if (!(referenceResolution.x > 0 && referenceResolution.y > 0 && screen.x > 0 && screen.y > 0)) {
    return 1;
  }
  // In log space, so a screen twice as wide and half as high scales by 1 at match 0.5.
  const float logWidth = std::log2(screen.x / referenceResolution.x);
  const float logHeight = std::log2(screen.y / referenceResolution.y);
  // For a 1920 by 1440 screen against 1280 by 720 the logs are about 0.585 and 1, so the factor is
  // 1.5 at match 0, 2 at match 1 and about 1.73 at 0.5.
  return std::exp2(Lerp(logWidth, logHeight, matchWidthOrHeight));
}

float CanvasScaler::CurrentScaleFactor() const {
  const Device& device = world().device();
  return ComputeScaleFactor(
      Vec2(static_cast<float>(device.screenWidth), static_cast<float>(device.screenHeight)));
}

void CanvasScaler::Reflect(Reflector& reflector) {
  reflector.Field("matchWidthOrHeight", matchWidthOrHeight);
  // The size travels as a Vec3 whose z is ignored on writing. A zero or negative size is accepted,
  // and scaling by screen size then gives 1.
  reflector.Computed(
      "referenceResolution", ValueKind::Vec3,
      [this]() -> Value { return Vec3(referenceResolution.x, referenceResolution.y, 0); },
      [this](const Value& value, std::string& error) {
        const auto* v = std::get_if<Vec3>(&value);
        if (!v) {
          error = "expected [width, height, 0]";
          return false;
        }
        referenceResolution = Vec2(v->x, v->y);
        return true;
      });
  reflector.Field("scaleFactor", scaleFactor);
  reflector.Computed(
      "scaleWithScreenSize", ValueKind::Bool,
      [this]() -> Value { return uiScaleMode == ScaleMode::ScaleWithScreenSize; },
      [this](const Value& value, std::string& error) {
        const auto* b = std::get_if<bool>(&value);
        if (!b) {
          error = "expected true or false";
          return false;
        }
        uiScaleMode = *b ? ScaleMode::ScaleWithScreenSize : ScaleMode::ConstantPixelSize;
        return true;
      });
  reflector.ReadOnly("currentScaleFactor", ValueKind::Float,
                     [this]() -> Value { return CurrentScaleFactor(); });
}

}  // namespace roam::platform
