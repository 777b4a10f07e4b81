/*
 * Keeps the fill amount in range, for reflected writes as well, and exposes the image's values by
 * name.
 */
#include "platform/ui/image.h"

#include <cmath>

#include "platform/math/mathf.h"
#include "platform/scene/reflection.h"

namespace roam::platform {

void Image::SetFillAmount(float amount) {
  // NaN is tested apart because its comparisons are false, which could carry it through a clamp.
  fillAmount_ = std::isnan(amount) ? 0 : Clamp01(amount);
}

void Image::Reflect(Reflector& reflector) {
  reflector.Number(
      "fillAmount", [this] { return fillAmount_; }, [this](float v) { SetFillAmount(v); });
  reflector.Field("sprite", sprite);
  ReflectColor(reflector, "color", color);
}

}  // namespace roam::platform
