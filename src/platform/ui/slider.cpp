/*
 * Keeps a number inside a configurable range and turns pointer positions into that number. Every
 * write, whether from code, a drag or reflection, ends in SetValue, which clamps, stores and then
 * notifies. Changing the bounds or the whole-number mode sends the present value through the same
 * path, so it can move and notify too. While enabled, the slider is registered with UiSystem,
 * which calls DragTo.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/math/mathf.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace roam::platform {

float Slider::Clamped(float value) const {
  const float lo = std::min(minValue_, maxValue_);
  const float hi = std::max(minValue_, maxValue_);
  if (std::isnan(value)) value = lo;
  value = Clamp(value, lo, hi);
  // Whole numbers round halves to even, and stay inside the range.
  if (wholeNumbers_) value = Clamp(RoundHalfEven(value), std::ceil(lo), std::floor(hi));
  return value;
}

// An unchanged result returns early, so a handler that writes the same value back does not loop.
// The value is stored before the callback, which therefore reads the new one.
void Slider::SetValue(float value) {
  const float clamped = Clamped(value);
  if (clamped == value_) return;
  value_ = clamped;
  if (onValueChanged) onValueChanged(value_);
}

void Slider::SetMinValue(float min) {
  minValue_ = min;
  SetValue(value_);
}

void Slider::SetMaxValue(float max) {
  maxValue_ = max;
  SetValue(value_);
}

// Both bounds are in place before the value is clamped, so listeners hear at most one change.
// Moving 0..10 to 20..30 with two separate setters would take a value of 5 to 10 and then to 20.
void Slider::SetRange(float min, float max) {
  minValue_ = min;
  maxValue_ = max;
  SetValue(value_);
}

void Slider::SetWholeNumbers(bool whole) {
  wholeNumbers_ = whole;
  SetValue(value_);
}

float Slider::NormalizedValue() const {
  // Equal bounds would make the interpolation divide by zero.
  if (minValue_ == maxValue_) return 0;
  return InverseLerp(minValue_, maxValue_, value_);
}

// In whole-number mode the result still snaps: 0.5 of 0..5 gives 2.5, which is stored as 2.
void Slider::SetNormalizedValue(float normalized) {
  SetValue(LerpUnclamped(minValue_, maxValue_, Clamp01(normalized)));
}

Text* Slider::ValueText() const {
  return FindTextInChildren(object());
}

// A point outside the rectangle gives a fraction beyond 0..1, which SetNormalizedValue holds at
// the nearer end. With x 100 and width 200, a press at 150 gives 0.25, or 0.75 from right to left.
void Slider::DragTo(Vec2 p, const Rect& rect) {
  float t = 0;
  switch (direction) {
    case SliderDirection::LeftToRight:
    case SliderDirection::RightToLeft:
      // Written as a negation so that a NaN width is refused along with zero and negative ones;
      // the value then stays as it was.
      if (!(rect.width > 0)) return;
      t = (p.x - rect.x) / rect.width;
      if (direction == SliderDirection::RightToLeft) t = 1 - t;
      break;
    case SliderDirection::BottomToTop:
    case SliderDirection::TopToBottom:
      if (!(rect.height > 0)) return;
      t = (p.y - rect.y) / rect.height;
      if (direction == SliderDirection::TopToBottom) t = 1 - t;
      break;
  }
  SetNormalizedValue(t);
}

void Slider::OnEnable() {
  world().GetService<UiSystem>().Add(*this);
}

void Slider::OnDisable() {
  if (auto* ui = world().FindService<UiSystem>()) ui->Remove(*this);
}

void Slider::Reflect(Reflector& reflector) {
  reflector.Number(
      "value", [this] { return value_; }, [this](float v) { SetValue(v); });
  reflector.Number(
      "minValue", [this] { return minValue_; }, [this](float v) { SetMinValue(v); });
  reflector.Number(
      "maxValue", [this] { return maxValue_; }, [this](float v) { SetMaxValue(v); });
  reflector.Number(
      "normalizedValue", [this] { return NormalizedValue(); },
      [this](float v) { SetNormalizedValue(v); });
  reflector.Computed(
      "wholeNumbers", ValueKind::Bool,
      [this]() -> ::roam::platform::Value { return wholeNumbers_; },
      [this](const ::roam::platform::Value& value, std::string& error) {
        const auto* b = std::get_if<bool>(&value);
        if (!b) {
          error = "expected true or false";
          return false;
        }
        SetWholeNumbers(*b);
        return true;
      });
  reflector.Field("interactable", interactable);
}

}  // namespace roam::platform
