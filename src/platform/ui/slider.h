#pragma once

#include <functional>

#include "platform/render/rect.h"
#include "platform/scene/component.h"

namespace roam::platform {

class Reflector;
class Text;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value between minValue and maxValue, shown as a bar over its object's rectangle and
// dragged by a press that begins on it (see UiSystem). Writes are clamped to the range,
// and rounded to whole numbers when `wholeNumbers`; changing the range re-clamps.
class Slider : public Component {
  ROAM_COMPONENT(Slider)
 public:
  bool interactable = true;
  SliderDirection direction = SliderDirection::LeftToRight;
  // Called with the new value whenever it changes.
  std::function<void(float)> onValueChanged;

  float Value() const { return value_; }
  void SetValue(float value);
  float MinValue() const { return minValue_; }
  float MaxValue() const { return maxValue_; }
  void SetMinValue(float min);
  void SetMaxValue(float max);
  void SetRange(float min, float max);
  bool WholeNumbers() const { return wholeNumbers_; }
  void SetWholeNumbers(bool whole);
  // Where the value lies in the range, 0..1 (0 for an empty range).
  float NormalizedValue() const;
  void SetNormalizedValue(float normalized);

  // The label that shows the value: the first Text among the slider's children (or on
  // its object), inactive ones included; null when there is none.
  Text* ValueText() const;

  // Engine side (UiSystem): sets the value from a pointer over the slider's screen
  // rectangle, along its direction.
  void DragTo(Vec2 screenPoint, const Rect& screenRect);

  void Reflect(Reflector& reflector) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  float Clamped(float value) const;

  float value_ = 0;
  float minValue_ = 0;
  float maxValue_ = 1;
  bool wholeNumbers_ = false;
};

}  // namespace roam::platform
