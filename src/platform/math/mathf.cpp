/*
 * Implements the scalar helpers that are not inline in the header. The angle functions build on
 * DeltaAngle, which wraps differences through Repeat, and integer rounding goes through
 * RoundHalfEven. Nothing is stored between calls; SmoothDamp's velocity lives with the caller.
 */
#include "platform/math/mathf.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace roam::platform {

float InverseLerp(float a, float b, float value) {
  if (a == b) return 0.0f;
  return Clamp01((value - a) / (b - a));
}

float LerpAngle(float a, float b, float t) {
  return a + DeltaAngle(a, b) * Clamp01(t);
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
  const float delta = DeltaAngle(current, target);
  // Close enough returns target as given, but a partial step is not wrapped: from 350 to 10,
  // maxDelta 30 gives 10 while maxDelta 15 gives 365.
  if (-maxDelta < delta && delta < maxDelta) return target;
  return MoveTowards(current, current + delta, maxDelta);
}

float DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  // From 10 to 350 the wrapped difference is 340, which becomes -20. Exactly half a turn stays
  // +180.
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

float Repeat(float t, float length) {
  if (!(length > 0.0f)) return 0.0f;
  float r = t - std::floor(t / length) * length;
  // A tiny negative t can round up to exactly length; the range is half-open.
  if (r >= length || r < 0.0f) r = 0.0f;
  return r;
}

float PingPong(float t, float length) {
  if (!(length > 0.0f)) return 0.0f;
  const float r = Repeat(t, length * 2.0f);
  // With length 3, t = 4 gives 3 - |4 - 3| = 2, on the way back down.
  return length - std::fabs(r - length);
}

bool Approximately(float a, float b) {
  // The comparison is strict, so the tiny absolute floor is what makes two zeros compare equal.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), kEpsilon * 8);
}

float RoundHalfEven(float v) {
  if (!std::isfinite(v)) return v;
  const float lower = std::floor(v);
  const float frac = v - lower;  // exact for floats: both share the exponent range
  if (frac > 0.5f) return lower + 1.0f;
  if (frac < 0.5f) return lower;
  // Only exact ties get here: 2.5 has lower 2 and stays, -2.5 has lower -3 and goes up to -2.
  return std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
}

int RoundToInt(float v) {
  if (std::isnan(v)) return 0;
  const float r = RoundHalfEven(v);
  // Casting an out-of-range float to int is undefined, so both ends saturate first. INT_MAX has no
  // exact float, hence the test against 2^31.
  if (r >= 2147483648.0f) return INT_MAX;
  if (r < -2147483648.0f) return INT_MIN;
  return static_cast<int>(r);
}

float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
  if (!(deltaTime > 0.0f)) return current;
  // The critically damped spring integrated exactly over the step.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float decay = SmoothDampDecay(x);
  const float maxChange = maxSpeed * smoothTime;
  // Caps speed by shortening the distance the spring sees: maxSpeed 10 and smoothTime 0.5 treat a
  // target 20 away as 5 away.
  const float change = Clamp(current - target, -maxChange, maxChange);
  const float clampedTarget = current - change;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float output = clampedTarget + (change + temp) * decay;
  // Never overshoot the real target.
  if ((target - current > 0.0f) == (output > target)) {
    // Clearing the velocity keeps leftover momentum from carrying the next call past the target.
    output = target;
    velocity = 0.0f;
  }
  return output;
}

float NormalizeAngle360(float degrees) {
  return Repeat(degrees, 360.0f);
}

}  // namespace roam::platform
