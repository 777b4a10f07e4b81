#pragma once

#include "platform/math/vec3.h"
#include "platform/render/rect.h"
#include "platform/scene/component.h"

namespace roam::platform {

class Reflector;

// An on-screen stick. A press (touch or left mouse button) that begins inside its
// object's rectangle is taken by it (see UiSystem); while that press lasts the stick reads
// the press's offset from the centre divided by `radius`, at most 1 in length, so
// Horizontal() and Vertical() lie in -1..1. The centre is the rectangle's centre, or the
// point where the press began when `floating`. Releasing the press returns it to 0.
class Joystick : public Component {
  ROAM_COMPONENT(Joystick)
 public:
  float radius = 60;   // canvas units for full deflection
  float deadZone = 0;  // deflections shorter than this (0..1) read as 0
  bool floating = false;

  float Horizontal() const { return value_.x; }
  float Vertical() const { return value_.y; }
  Vec2 Direction() const { return value_; }
  bool IsHeld() const { return held_; }

  // Sets the reading directly (tests, scenarios, the desktop keyboard); it holds until
  // the next press on the stick or the next call.
  void SetInput(Vec2 value);

  // Engine side (UiSystem): a press began inside the stick, moved, or ended. `scale` is
  // the canvas's pixels per canvas unit.
  void BeginPress(Vec2 screenPoint, const Rect& screenRect, float scale);
  void MovePress(Vec2 screenPoint);
  void EndPress();

  void OnEnable() override;
  void OnDisable() override;
  void Reflect(Reflector& reflector) override;

 private:
  Vec2 value_;
  Vec2 centre_;
  float pixelRadius_ = 60;
  bool held_ = false;
};

}  // namespace roam::platform
