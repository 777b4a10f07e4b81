#include "platform/ui/image.h"

#include <cmath>

#include "platform/math/mathf.h"
#include "platform/scene/reflection.h"

namespace roam::platform {

void Image::SetFillAmount(float amount) {
  fillAmount_ = std::isnan(amount) ? 0 : Clamp01(amount);
}

void Image::Reflect(Reflector& reflector) {
  reflector.Computed(
      "fillAmount", ValueKind::Float, [this]() -> Value { return fillAmount_; },
      [this](const Value& value, std::string& error) {
        if (const auto* f = std::get_if<float>(&value)) {
          SetFillAmount(*f);
          return true;
        }
        if (const auto* i = std::get_if<int>(&value)) {
          SetFillAmount(static_cast<float>(*i));
          return true;
        }
        error = "expected a number";
        return false;
      });
  reflector.Field("sprite", sprite);
  ReflectColor(reflector, "color", color);
}

}  // namespace roam::platform
