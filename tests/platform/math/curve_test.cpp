#include "platform/math/curve.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace roam::platform {
namespace {

TEST(MathCurve, EaseInOutHitsEndsMidpointAndClampsOutside) {
  const Curve c = Curve::EaseInOut(0, 0, 1, 10);
  const std::vector<std::pair<float, float>> samples = {
      {-5, 0}, {0, 0}, {0.25f, 1.5625f}, {0.5f, 5}, {0.75f, 8.4375f}, {1, 10}, {3, 10}};
  for (const auto& [t, v] : samples) EXPECT_FLOAT_EQ(c.Evaluate(t), v) << t;
  // Flat at both ends and rising in between.
  EXPECT_LT(c.Evaluate(0.01f), 0.01f);
  EXPECT_GT(c.Evaluate(0.99f), 9.99f);
  float last = c.Evaluate(0);
  for (int i = 1; i <= 100; ++i) {
    const float v = c.Evaluate(i / 100.0f);
    ASSERT_GE(v, last) << i;
    last = v;
  }
}

TEST(MathCurve, EaseInOutOverAnOffsetRangeGoingDown) {
  const Curve c = Curve::EaseInOut(2, 5, 4, 1);
  EXPECT_FLOAT_EQ(c.Evaluate(1), 5);
  EXPECT_FLOAT_EQ(c.Evaluate(2), 5);
  EXPECT_FLOAT_EQ(c.Evaluate(3), 3);
  EXPECT_FLOAT_EQ(c.Evaluate(4), 1);
  EXPECT_FLOAT_EQ(c.Evaluate(9), 1);
  ASSERT_EQ(c.Keys().size(), 2u);
  EXPECT_EQ(c.Keys()[0].outTangent, 0.0f);
  EXPECT_EQ(c.Keys()[1].inTangent, 0.0f);
}

TEST(MathCurve, LinearConstantAndEmpty) {
  const Curve line = Curve::Linear(0, 0, 2, 4);
  EXPECT_FLOAT_EQ(line.Evaluate(0.5f), 1);
  EXPECT_FLOAT_EQ(line.Evaluate(1.5f), 3);
  EXPECT_FLOAT_EQ(line.Evaluate(-1), 0);
  EXPECT_FLOAT_EQ(line.Evaluate(5), 4);

  const Curve flat = Curve::Constant(3);
  for (float t : {-10.0f, 0.0f, 0.5f, 100.0f}) EXPECT_EQ(flat.Evaluate(t), 3.0f);

  EXPECT_EQ(Curve().Evaluate(1), 0.0f);
  EXPECT_TRUE(Curve().Keys().empty());
}

TEST(MathCurve, SeveralKeysSortedAndUsingTheirTangents) {
  // Given out of order; the middle key leaves with slope 1 toward a key arriving with slope 1.
  const Curve c({{2, 2, 1, 0}, {0, 0, 0, 0}, {1, 1, 0, 1}});
  ASSERT_EQ(c.Keys().size(), 3u);
  EXPECT_EQ(c.Keys()[0].time, 0.0f);
  EXPECT_EQ(c.Keys()[2].time, 2.0f);
  // Each key's own value at its time.
  for (const CurveKey& k : c.Keys()) EXPECT_FLOAT_EQ(c.Evaluate(k.time), k.value);
  // Between 1 and 2 the slopes match the straight line, so it is straight.
  EXPECT_FLOAT_EQ(c.Evaluate(1.3f), 1.3f);
  // Between 0 and 1 both slopes are 0 except the arrival, which is 0 too: an ease.
  EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 0.5f);
  EXPECT_LT(c.Evaluate(0.25f), 0.25f);
}

TEST(MathCurve, InfiniteTangentHoldsTheValueLikeAStep) {
  const float inf = std::numeric_limits<float>::infinity();
  const Curve c({{0, 1, 0, inf}, {1, 5, inf, 0}});
  EXPECT_EQ(c.Evaluate(0.5f), 1.0f);
  EXPECT_EQ(c.Evaluate(0.999f), 1.0f);
  EXPECT_EQ(c.Evaluate(1), 5.0f);
}

}  // namespace
}  // namespace roam::platform
