#pragma once

#include <type_traits>

namespace roam::platform {

// Scalar helpers used all over the game: clamping, interpolation, angle arithmetic in
// degrees and rounding. Angles are degrees unless the name says otherwise.

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
// The smallest positive float (denormal), as a "nearly zero" threshold.
inline constexpr float kEpsilon = 1.401298464e-45f;

constexpr float Clamp(float v, float lo, float hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}
constexpr int Clamp(int v, int lo, int hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}
// Mixed argument types (Clamp(speed, 0, 1)): any floating-point argument picks the float
// version, otherwise the int one.
template <typename V, typename L, typename H>
requires(std::is_arithmetic_v<V>&& std::is_arithmetic_v<L>&&
             std::is_arithmetic_v<H>) constexpr auto Clamp(V v, L lo, H hi) {
  if constexpr (std::is_floating_point_v<V> || std::is_floating_point_v<L> ||
                std::is_floating_point_v<H>) {
    return Clamp(static_cast<float>(v), static_cast<float>(lo), static_cast<float>(hi));
  } else {
    return Clamp(static_cast<int>(v), static_cast<int>(lo), static_cast<int>(hi));
  }
}
constexpr float Clamp01(float v) {
  return Clamp(v, 0.0f, 1.0f);
}

// a + (b - a) * t with t clamped to 0..1.
constexpr float Lerp(float a, float b, float t) {
  return a + (b - a) * Clamp01(t);
}
constexpr float LerpUnclamped(float a, float b, float t) {
  return a + (b - a) * t;
}
// Where value lies between a and b, clamped to 0..1; 0 when a == b.
float InverseLerp(float a, float b, float value);
// Lerp along the shortest way round between two angles (degrees), t clamped.
float LerpAngle(float a, float b, float t);

// Moves current toward target by at most maxDelta, never past it (a negative maxDelta
// moves away).
float MoveTowards(float current, float target, float maxDelta);
// MoveTowards for angles in degrees, going the shortest way round (across 360).
float MoveTowardsAngle(float current, float target, float maxDelta);
// Shortest difference target - current in degrees, in -180..180.
float DeltaAngle(float current, float target);

// t wrapped into [0, length).
float Repeat(float t, float length);
// t bouncing back and forth between 0 and length.
float PingPong(float t, float length);

// 1 for zero and positive values, -1 for negative ones.
constexpr float Sign(float v) {
  return v >= 0.0f ? 1.0f : -1.0f;
}
// True when a and b differ by less than a tiny relative tolerance.
bool Approximately(float a, float b);

// Nearest integer value, halves to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
float RoundHalfEven(float v);
int RoundToInt(float v);

// Hermite ease between from and to, t clamped to 0..1.
float SmoothStep(float from, float to, float t);
// Critically damped spring toward target reaching it in about smoothTime seconds;
// velocity carries state between calls, maxSpeed caps the speed.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime);
// The spring's decay over one step, omega × deltaTime = x: e^-x approximated by a rational
// polynomial accurate for the step sizes a game uses. Shared by the float and vector forms.
inline float SmoothDampDecay(float x) {
  return 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
}

// Angle in degrees wrapped into [0, 360).
float NormalizeAngle360(float degrees);

}  // namespace roam::platform
