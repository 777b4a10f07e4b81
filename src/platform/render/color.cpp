/*
 * Blends colours, converts them to and from HTML text and lists them for scenarios. Text maps
 * bytes 0..255 onto channels 0..1 and back; writing clamps and rounds, so a colour outside that
 * range or between two byte steps does not survive the round trip exactly. Blending and printing
 * leave channel values unclamped.
 */
#include "platform/render/color.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <ostream>

#include "platform/math/mathf.h"
#include "platform/scene/reflection.h"

namespace roam::platform {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  // tolower is undefined for negative char values, hence the unsigned cast.
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return 10 + (c - 'a');
  return -1;
}

int ToByte(float channel) {
  // Clamping first keeps the result within 0..255, which the two-digit writer relies on. 0.5 gives
  // 127.5, which rounds to 128.
  return static_cast<int>(std::lround(Clamp01(channel) * 255.0f));
}

}  // namespace

Color Lerp(Color a, Color b, float t) {
  t = Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

Color operator*(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

std::optional<Color> ParseHtmlColor(std::string_view text) {
  // front() on an empty view is undefined, so this check must come first.
  if (text.empty()) return std::nullopt;
  if (text.front() != '#') {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    struct Named {
      const char* name;
      Color color;
    };
    static const Named kNamed[] = {
        {"red", Color::Red()},     {"green", Color::Green()},   {"blue", Color::Blue()},
        {"white", Color::White()}, {"black", Color::Black()},   {"yellow", Color(1, 1, 0)},
        {"grey", Color::Gray()},   {"gray", Color::Gray()},     {"orange", Color(1, 0.647f, 0)},
        {"cyan", Color(0, 1, 1)},  {"magenta", Color(1, 0, 1)}, {"clear", Color::Clear()},
    };
    for (const auto& named : kNamed) {
      // The whole text must match, so surrounding spaces make a name unknown.
      if (lower == named.name) return named.color;
    }
    return std::nullopt;
  }
  const std::string_view digits = text.substr(1);
  std::vector<int> values;
  for (char c : digits) {
    const int v = HexDigit(c);
    // One bad character rejects the whole text rather than giving a partial colour.
    if (v < 0) return std::nullopt;
    values.push_back(v);
  }
  auto channel = [](int value) { return static_cast<float>(value) / 255.0f; };
  if (values.size() == 3) {
    // Multiplying by 17 repeats the digit, as in CSS: 8 becomes 136 (88 in hex) and f becomes 255.
    return Color(channel(values[0] * 17), channel(values[1] * 17), channel(values[2] * 17));
  }
  if (values.size() == 6 || values.size() == 8) {
    // Each pair is high digit first: "80" gives 8 * 16 + 0 = 128. Alpha stays 1 unless a fourth
    // pair follows.
    Color c(channel(values[0] * 16 + values[1]), channel(values[2] * 16 + values[3]),
            channel(values[4] * 16 + values[5]));
    if (values.size() == 8) c.a = channel(values[6] * 16 + values[7]);
    return c;
  }
  // Other digit counts, including none after the '#', are not colours.
  return std::nullopt;
}

std::string ToHtmlColor(Color color) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out = "#";
  auto put = [&out](int byte) {
    out += kHex[byte / 16];
    out += kHex[byte % 16];
  };
  put(ToByte(color.r));
  put(ToByte(color.g));
  put(ToByte(color.b));
  // Alpha is tested before rounding, so 0.999 still writes a trailing "FF".
  if (color.a < 1) put(ToByte(color.a));
  return out;
}

std::ostream& operator<<(std::ostream& os, Color color) {
  return os << "(" << color.r << ", " << color.g << ", " << color.b << ", " << color.a << ")";
}

void ReflectColor(Reflector& reflector, std::string_view name, Color& color) {
  // The callbacks hold a reference to the colour, so it must outlive their use by the reflector.
  reflector.Computed(
      name, ValueKind::Vec3, [&color]() -> Value { return Vec3(color.r, color.g, color.b); },
      [&color](const Value& value, std::string& error) {
        // A value of another type sets the error and leaves the colour unchanged.
        const auto* v = std::get_if<Vec3>(&value);
        if (!v) {
          error = "expected [r, g, b]";
          return false;
        }
        color.r = v->x;
        color.g = v->y;
        color.b = v->z;
        return true;
      });
  // Alpha has its own entry because a Vec3 holds only three channels; setting one leaves the other
  // alone.
  reflector.Number(
      std::string(name) + "Alpha", [&color] { return color.a; },
      [&color](float v) { color.a = v; });
}

}  // namespace roam::platform
