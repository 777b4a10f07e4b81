/*
 * Pins the scalar helpers for clamping, interpolation, rounding, angle wrapping, stepping and
 * damping to known results. Larger case sets sit in tables whose loops stream the inputs, so a
 * failing row names itself. Exact comparison is kept for results that must be one given float,
 * such as a step that ends on its target, while a tolerance covers wrapped angles and damped
 * motion. Two tests also feed results back in over many calls, since overshoot and drift show up
 * only there.
 */
#include "platform/math/mathf.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <type_traits>
#include <vector>

#include "math_test_util.h"

namespace roam::platform {
namespace {

using mathtest::SameAngle;

TEST(MathScalar, Constants) {
  EXPECT_FLOAT_EQ(180.0f * kDeg2Rad, 3.14159265f);
  EXPECT_FLOAT_EQ(kRad2Deg * kDeg2Rad, 1.0f);
  EXPECT_GT(kEpsilon, 0.0f);
  // Half the smallest denormal lies midway between it and zero, and round-to-even picks zero. A
  // larger constant such as FLT_EPSILON would fail here.
  EXPECT_EQ(kEpsilon / 2, 0.0f);  // the smallest positive float
}

TEST(MathScalar, ClampPicksTheOverloadByArgumentType) {
  EXPECT_EQ(Clamp(5.5f, 0.0f, 3.0f), 3.0f);
  EXPECT_EQ(Clamp(-1.0f, 0.0f, 3.0f), 0.0f);
  EXPECT_EQ(Clamp(1.25f, 0.0f, 3.0f), 1.25f);
  EXPECT_EQ(Clamp(7, 0, 5), 5);
  EXPECT_EQ(Clamp(-7, 0, 5), 0);
  // Mixed types go to float when any argument is floating point.
  EXPECT_EQ(Clamp(0.5f, 0, 1), 0.5f);
  // Float bounds are enough to choose the float overload; cut to ints, the upper bound 1.5 would
  // become 1 and so would the result.
  EXPECT_EQ(Clamp(2, 0.0f, 1.5f), 1.5f);
  static_assert(std::is_same_v<decltype(Clamp(0.5f, 0, 1)), float>);
  static_assert(std::is_same_v<decltype(Clamp(3, 0, 5)), int>);
  // Integer arguments come back as int, not as the widest type passed in: a long goes in and an
  // int comes out.
  static_assert(std::is_same_v<decltype(Clamp(3L, 0, 5)), int>);
  EXPECT_EQ(Clamp01(1.5f), 1.0f);
  EXPECT_EQ(Clamp01(-0.5f), 0.0f);
}

TEST(MathScalar, LerpAndInverseLerp) {
  EXPECT_EQ(Lerp(2, 4, 0.5f), 3.0f);
  EXPECT_EQ(Lerp(2, 4, 3), 4.0f);
  EXPECT_EQ(Lerp(2, 4, -3), 2.0f);
  EXPECT_EQ(LerpUnclamped(2, 4, 3), 8.0f);
  EXPECT_EQ(InverseLerp(2, 4, 3), 0.5f);
  // A descending range works too: (3.5 - 4) / (2 - 4) = 0.25.
  EXPECT_EQ(InverseLerp(4, 2, 3.5f), 0.25f);
  EXPECT_EQ(InverseLerp(2, 4, 10), 1.0f);
  EXPECT_EQ(InverseLerp(2, 4, -10), 0.0f);
  // An empty range would divide 0 by 0, so the answer is defined as 0 instead of NaN.
  EXPECT_EQ(InverseLerp(2, 2, 2), 0.0f);
}

struct RoundCase {
  float in;
  int out;
};

TEST(MathScalar, RoundToIntHalvesGoToEven) {
  const std::vector<RoundCase> cases = {
      {0.0f, 0},
      {0.5f, 0},
      {1.5f, 2},
      {2.5f, 2},
      {3.5f, 4},
      {4.5f, 4},
      {-0.5f, 0},
      {-1.5f, -2},
      {-2.5f, -2},
      {-3.5f, -4},
      {2.4f, 2},
      {2.6f, 3},
      {-2.4f, -2},
      {-2.6f, -3},
      {0.49999997f, 0},
      {1234567.5f, 1234568},
      {8388609.0f, 8388609},
      {-1e-30f, 0},
      {99.5f, 100},
      {100.5f, 100},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RoundToInt(c.in), c.out) << c.in;
    // A result of -0.0 for the -0.5 row would still pass, as it compares equal to 0.
    EXPECT_EQ(RoundHalfEven(c.in), static_cast<float>(c.out)) << c.in;
  }
  // Out of range saturates instead of overflowing.
  EXPECT_EQ(RoundToInt(1e10f), INT_MAX);
  EXPECT_EQ(RoundToInt(-1e10f), INT_MIN);
  // Casting NaN to int is undefined in C++, so it needs an answer of its own.
  EXPECT_EQ(RoundToInt(std::numeric_limits<float>::quiet_NaN()), 0);
  EXPECT_TRUE(std::isinf(RoundHalfEven(std::numeric_limits<float>::infinity())));
}

struct DeltaCase {
  float current, target, delta;
};

// An exact half turn from 0 reads as +180; ten degrees more flips the direction, 190 - 360 = -170.
TEST(MathScalar, DeltaAngleIsTheShortWayRound) {
  const std::vector<DeltaCase> cases = {
      {10, 350, -20}, {350, 10, 20}, {0, 180, 180}, {0, 190, -170}, {720, 0, 0},
      {-10, 10, 20},  {0, -90, -90}, {45, 45, 0},   {1080, 1, 1},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(DeltaAngle(c.current, c.target), c.delta, 1e-3f) << c.current << " " << c.target;
  }
  EXPECT_TRUE(SameAngle(LerpAngle(350, 10, 0.5f), 0));
  // The short arc from 350 to 10 is 20 degrees, and a quarter of it is 5. SameAngle leaves open
  // whether a result is wrapped, so 360 would also pass for 0 above.
  EXPECT_TRUE(SameAngle(LerpAngle(350, 10, 0.25f), 355));
  EXPECT_TRUE(SameAngle(LerpAngle(350, 10, 7), 10));
}

// Shared by the plain and the angle stepping tests; for angles, expected counts modulo 360.
struct StepCase {
  float current, target, maxDelta, expected;
};

TEST(MathScalar, MoveTowardsStopsOnTheTarget) {
  const std::vector<StepCase> cases = {
      {0, 10, 3, 3}, {0, 10, 20, 10}, {10, 0, 3, 7}, {5, 5, 1, 5},
      {0, 1, 1, 1},  {-2, -8, 2, -4}, {0, 10, 0, 0}, {0, 10, -1, -1},
  };
  for (const auto& c : cases) {
    // Exact equality works because a step that covers the remaining distance yields the target
    // itself. A negative step walks away from it: 0 toward 10 by -1 gives -1.
    EXPECT_EQ(MoveTowards(c.current, c.target, c.maxDelta), c.expected)
        << c.current << " -> " << c.target << " by " << c.maxDelta;
  }
}

TEST(MathScalar, MoveTowardsAngleCrossesTheWrapWithoutOvershooting) {
  const std::vector<StepCase> cases = {
      {350, 10, 5, 355},   {350, 10, 15, 5}, {350, 10, 30, 10}, {10, 350, 5, 5},
      {10, 350, 100, 350}, {0, 180, 90, 90}, {90, 90, 5, 90},   {-170, 170, 15, 175},
  };
  for (const auto& c : cases) {
    // From -170 to 170 the short way is -20, so a step of 15 reaches -185, which is the angle 175.
    const float r = MoveTowardsAngle(c.current, c.target, c.maxDelta);
    EXPECT_TRUE(SameAngle(r, c.expected))
        << c.current << " -> " << c.target << " by " << c.maxDelta << " gave " << r;
  }
  // Stepping repeatedly from 350 to 10 settles exactly on 10 and stays there.
  float a = 350;
  // Steps of 7 cover 7, 14 and then the last 6 of the 20 degrees; the seven calls after that must
  // change nothing. An overshoot would turn the remaining delta negative.
  for (int i = 0; i < 10; ++i) {
    a = MoveTowardsAngle(a, 10, 7);
    ASSERT_GE(DeltaAngle(a, 10), 0.0f) << "overshot at step " << i << ": " << a;
  }
  EXPECT_EQ(a, 10.0f);
}

// Negative input wraps upward, unlike fmod, which keeps the sign: -1 over length 3 gives -1 + 3 =
// 2. A zero length gives 0.
TEST(MathScalar, RepeatAndNormalizeAngle360) {
  EXPECT_FLOAT_EQ(Repeat(5, 3), 2);
  EXPECT_FLOAT_EQ(Repeat(-1, 3), 2);
  EXPECT_FLOAT_EQ(Repeat(3, 3), 0);
  EXPECT_FLOAT_EQ(Repeat(7.5f, 2.5f), 0);
  EXPECT_FLOAT_EQ(Repeat(1, 0), 0);

  const std::vector<std::pair<float, float>> angles = {
      {-90, 270}, {360, 0}, {725, 5}, {-720, 0}, {359.5f, 359.5f}, {0, 0}, {-0.25f, 359.75f}};
  for (const auto& [in, out] : angles) EXPECT_FLOAT_EQ(NormalizeAngle360(in), out) << in;
  // A tiny negative angle must not round up to 360.
  for (float tiny : {-1e-6f, -1e-10f, -1e-30f}) {
    // Floats just below 360 are about 3e-5 apart, so adding 360 to these inputs lands on 360
    // itself and needs a further correction.
    const float r = NormalizeAngle360(tiny);
    EXPECT_GE(r, 0.0f) << tiny;
    EXPECT_LT(r, 360.0f) << tiny;
  }
}

// The wave repeats every 2 * length: with length 2, t = 5 folds to 1, and t = 2.5 is 0.5 past the
// top, so it gives 1.5.
TEST(MathScalar, PingPongBouncesBetweenZeroAndLength) {
  const std::vector<std::pair<float, float>> lengthTwo = {
      {0, 0}, {0.5f, 0.5f}, {2, 2}, {2.5f, 1.5f}, {4, 0}, {5, 1}, {6.5f, 1.5f}, {-0.5f, 0.5f}};
  for (const auto& [t, v] : lengthTwo) EXPECT_FLOAT_EQ(PingPong(t, 2), v) << t;
  // The loading text's pulse: length 1, period 2 s.
  EXPECT_FLOAT_EQ(PingPong(1.25f, 1), 0.75f);
  EXPECT_FLOAT_EQ(PingPong(3.25f, 1), 0.75f);
  EXPECT_EQ(PingPong(3, 0), 0.0f);
}

TEST(MathScalar, SignAndApproximately) {
  EXPECT_EQ(Sign(0.0f), 1.0f);
  EXPECT_EQ(Sign(-0.0f), 1.0f);
  EXPECT_EQ(Sign(2.5f), 1.0f);
  EXPECT_EQ(Sign(-1e-20f), -1.0f);

  EXPECT_TRUE(Approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_TRUE(Approximately(0.0f, 0.0f));
  // The tolerance grows with the operands: a gap of 0.5 passes at 1e6, while 1e-6 against 0 fails
  // below.
  EXPECT_TRUE(Approximately(1e6f, 1e6f + 0.5f));
  EXPECT_FALSE(Approximately(1.0f, 1.001f));
  EXPECT_FALSE(Approximately(0.0f, 1e-6f));
  EXPECT_TRUE(Approximately(0.1f + 0.2f, 0.3f));
}

TEST(MathScalar, SmoothStepEasesAndClamps) {
  EXPECT_EQ(SmoothStep(0, 10, 0), 0.0f);
  EXPECT_EQ(SmoothStep(0, 10, 1), 10.0f);
  EXPECT_FLOAT_EQ(SmoothStep(0, 10, 0.5f), 5.0f);
  // The curve is 3t^2 - 2t^3: at 0.25 that is 0.1875 - 0.03125 = 0.15625 of the range.
  EXPECT_FLOAT_EQ(SmoothStep(0, 10, 0.25f), 1.5625f);
  EXPECT_EQ(SmoothStep(0, 10, -1), 0.0f);
  EXPECT_EQ(SmoothStep(0, 10, 2), 10.0f);
  EXPECT_FLOAT_EQ(SmoothStep(4, 2, 0.5f), 3.0f);
}

TEST(MathScalar, SmoothDampBehavesLikeACriticallyDampedSpring) {
  float x = 0, v = 0;
  float last = 0;
  const float dt = 0.02f, smoothTime = 0.5f;
  for (int frame = 1; frame <= 100; ++frame) {
    // v is read and rewritten by each call, so it must live across frames along with x; resetting
    // it would restart the motion from rest.
    x = SmoothDamp(x, 10, v, smoothTime, std::numeric_limits<float>::infinity(), dt);
    ASSERT_GE(x, last) << "frame " << frame;
    ASSERT_LE(x, 10.0f) << "frame " << frame;
    last = x;
    if (frame == 25) {
      // Half a second in: the exact spring is at 1 - 3 e^-2 = 59.4% of the way.
      EXPECT_NEAR(x, 10 * (1 - 3 * std::exp(-2.0f)), 0.1f);
    }
  }
  // After two seconds the exact spring still has 10 * 9 e^-8, about 0.03, to go.
  EXPECT_NEAR(x, 10, 0.05f);

  // The speed cap: 1 unit/s over one second covers at most one unit (less, as it starts from
  // rest), where the uncapped spring would be most of the way there.
  float capped = 0, cappedV = 0;
  for (int frame = 0; frame < 50; ++frame) capped = SmoothDamp(capped, 10, cappedV, 0.5f, 1, dt);
  EXPECT_GT(capped, 0.7f);
  EXPECT_LE(capped, 1.0f + 1e-3f);
  EXPECT_LE(cappedV, 1.0f + 1e-4f);

  // A zero frame changes nothing and leaves the velocity as it was.
  float still = 3, stillV = 2;
  EXPECT_EQ(SmoothDamp(still, 10, stillV, 0.5f, 100, 0), 3.0f);
  EXPECT_EQ(stillV, 2.0f);

  // Starting on the target stays there.
  float at = 5, atV = 0;
  EXPECT_EQ(SmoothDamp(at, 5, atV, 0.3f, 100, dt), 5.0f);
  EXPECT_EQ(atV, 0.0f);
}

}  // namespace
}  // namespace roam::platform
