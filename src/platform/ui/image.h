#pragma once

#include <string>

#include "platform/render/color.h"
#include "platform/scene/component.h"

namespace roam::platform {

class Reflector;

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// A picture (a texture by name, tinted by a colour) filling its object's rectangle. A
// Filled image shows only the part given by fillAmount: from the left, the bottom, or
// clockwise from the top.
class Image : public Component {
  ROAM_COMPONENT(Image)
 public:
  std::string sprite;  // texture name; "" draws a plain rectangle in `color`
  Color color = Color::White();
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;

  float FillAmount() const { return fillAmount_; }
  // Clamped to 0..1 (NaN reads as 0).
  void SetFillAmount(float amount);

  void Reflect(Reflector& reflector) override;

 private:
  float fillAmount_ = 1;
};

}  // namespace roam::platform
