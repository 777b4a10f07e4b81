/*
 * Gives the math tests gtest predicates for vectors, rotations and angles, where plain equality
 * would fail on rounding or on two spellings of one value. Each returns an AssertionResult whose
 * failure text holds both values, so a caller wraps it in EXPECT_TRUE and may stream more context.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/mathf.h"
#include "platform/math/quat.h"
#include "platform/math/vec3.h"

namespace roam::platform::mathtest {

inline ::testing::AssertionResult VecNear(Vec3 actual, Vec3 expected, float tolerance = 1e-5f) {
  // The bound is on the straight-line distance, not on each component: errors of 1e-5 on all three
  // axes make about 1.7e-5 and fail the default.
  if (Distance(actual, expected) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << actual << " is not within " << tolerance << " of " << expected;
}

// The same rotation (q and -q count as equal), to within tolerance degrees.
inline ::testing::AssertionResult SameRotation(Quat actual, Quat expected,
                                               float toleranceDegrees = 1e-3f) {
  const float angle = Angle(actual, expected);
  if (angle <= toleranceDegrees) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << actual << " differs from " << expected << " by " << angle << " degrees";
}

// Angles equal modulo 360.
inline ::testing::AssertionResult SameAngle(float actual, float expected, float tolerance = 1e-3f) {
  if (std::abs(DeltaAngle(actual, expected)) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual << " is not the angle " << expected;
}

}  // namespace roam::platform::mathtest
