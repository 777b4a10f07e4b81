/*
 * Draws numbers and points from the world's seeded engine; each draw advances it, so the order of
 * calls shapes the results.
 */
#include "platform/scene/random.h"

#include <cmath>

namespace roam::platform {

float Random::Value() {
  // 24 random bits give every float step in [0, 1] the same chance.
  return static_cast<float>(engine_() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) {
  return min + (max - min) * Value();
}

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  // Widened before subtracting, as the span of two ints can exceed int. For Range(3, 7) the span
  // is 4, and a draw of 10 gives 3 + 2 = 5.
  const auto span = static_cast<unsigned long long>(static_cast<long long>(maxExclusive) - min);
  return static_cast<int>(min + static_cast<long long>(engine_() % span));
}

Vec3 Random::InsideUnitSphere() {
  // Redraws points outside the sphere, which keeps the spread even; about half are kept.
  for (;;) {
    const Vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (p.SqrMagnitude() <= 1) return p;
  }
}

Vec2 Random::InsideUnitCircle() {
  for (;;) {
    const Vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (p.x * p.x + p.y * p.y <= 1) return p;
  }
}

}  // namespace roam::platform
