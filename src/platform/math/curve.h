#pragma once

#include <vector>

namespace roam::platform {

// One key of an animation curve: the value at a time and the slopes (value per second)
// arriving at and leaving the key.
struct CurveKey {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
};

// A value over time given by keys, cubic Hermite between neighbouring keys and held at the
// first and last values outside them. No keys evaluate to 0.
class Curve {
 public:
  Curve() = default;
  // Keys are sorted by time.
  explicit Curve(std::vector<CurveKey> keys);

  // The two-key smooth curve: both tangents 0.
  static Curve EaseInOut(float t0, float v0, float t1, float v1);
  // A straight line between two keys.
  static Curve Linear(float t0, float v0, float t1, float v1);
  // One key, so the value everywhere.
  static Curve Constant(float v);

  float Evaluate(float t) const;
  const std::vector<CurveKey>& Keys() const { return keys_; }

 private:
  std::vector<CurveKey> keys_;
};

}  // namespace roam::platform
