/*
 * Turns a press into a stick reading of length at most 1. BeginPress fixes the centre and the
 * radius in pixels, MovePress measures against them, and EndPress or disabling the stick returns
 * the reading to zero.
 */
#include "platform/ui/joystick.h"

#include <algorithm>

#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "platform/ui/ui_system.h"

namespace roam::platform {

void Joystick::SetInput(Vec2 value) {
  value_ = ClampMagnitude(value, 1);
}

void Joystick::BeginPress(Vec2 p, const Rect& screenRect, float scale) {
  held_ = true;
  // The lower bound keeps MovePress from dividing by zero when radius or scale is 0.
  pixelRadius_ = std::max(1e-3f, radius * scale);
  centre_ = floating ? p : screenRect.Center();
  // Read at once, so a press off a fixed centre deflects the stick before it moves.
  MovePress(p);
}

void Joystick::MovePress(Vec2 p) {
  if (!held_) return;
  // With radius 60 and scale 2 the pixel radius is 120: a press 60 pixels to the right reads 0.5,
  // and one 240 pixels away reads 1.
  Vec2 deflection = ClampMagnitude((p - centre_) / pixelRadius_, 1);
  // Longer deflections are not rescaled, so with deadZone 0.2 the reading jumps from 0 to 0.2.
  if (deflection.Magnitude() < deadZone) deflection = Vec2();
  value_ = deflection;
}

void Joystick::EndPress() {
  held_ = false;
  value_ = Vec2();
}

void Joystick::OnEnable() {
  world().GetService<UiSystem>().Add(*this);
}

void Joystick::OnDisable() {
  if (auto* ui = world().FindService<UiSystem>()) ui->Remove(*this);
  EndPress();
}

void Joystick::Reflect(Reflector& reflector) {
  reflector.ReadOnly("Horizontal", ValueKind::Float, [this]() -> Value { return value_.x; });
  reflector.ReadOnly("Vertical", ValueKind::Float, [this]() -> Value { return value_.y; });
  reflector.ReadOnly("isHeld", ValueKind::Bool, [this]() -> Value { return held_; });
  reflector.Computed(
      "input", ValueKind::Vec3, [this]() -> Value { return Vec3(value_.x, value_.y, 0); },
      [this](const Value& value, std::string& error) {
        const auto* v = std::get_if<Vec3>(&value);
        if (!v) {
          error = "expected [x, y, 0]";
          return false;
        }
        SetInput(Vec2(v->x, v->y));
        return true;
      });
  reflector.Field("radius", radius);
  reflector.Field("deadZone", deadZone);
  reflector.Field("floating", floating);
}

}  // namespace roam::platform
