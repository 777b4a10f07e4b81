#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace roam::platform {

class Reflector;

// A colour with alpha, each channel 0..1 (values outside are kept; drawing clamps).
struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Blue() { return {0, 0, 1, 1}; }
  static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
  static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }
};

constexpr bool operator==(Color a, Color b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
constexpr bool operator!=(Color a, Color b) {
  return !(a == b);
}
// Channel-wise interpolation, t clamped to 0..1.
Color Lerp(Color a, Color b, float t);
// Channel-wise product (tinting).
Color operator*(Color a, Color b);

// "#rgb", "#rrggbb" or "#rrggbbaa" (case-insensitive), or a plain colour name ("red",
// "white", "black", "green", "blue", "yellow", "grey"/"gray", "orange", "cyan",
// "magenta", "clear"). Nothing for anything else.
std::optional<Color> ParseHtmlColor(std::string_view text);
// "#RRGGBB", or "#RRGGBBAA" when alpha is below 1; channels clamped and rounded.
std::string ToHtmlColor(Color color);

// "(r, g, b, a)", for test messages.
std::ostream& operator<<(std::ostream& os, Color color);

// Lists a colour field for scenarios: `name` as a vector (r, g, b) and `name`+"Alpha" as a
// number, so "Text.color" and "Text.colorAlpha" read and write it.
void ReflectColor(Reflector& reflector, std::string_view name, Color& color);

}  // namespace roam::platform
