#pragma once

#include <cstdint>
#include <random>

#include "platform/math/vec3.h"

namespace roam::platform {

// The one seeded random source of a world: the same seed gives the same game.
class Random {
 public:
  explicit Random(std::uint64_t seed = 1) : engine_(seed) {}
  void Seed(std::uint64_t seed) { engine_.seed(seed); }

  float Value();                         // [0, 1]
  float Range(float min, float max);     // [min, max]
  int Range(int min, int maxExclusive);  // [min, maxExclusive); min when the range is empty
  Vec3 InsideUnitSphere();
  Vec2 InsideUnitCircle();

 private:
  std::mt19937_64 engine_;
};

}  // namespace roam::platform
