/*
 * Pins the 3D and 2D vector types: operators, products, lengths, interpolation, stepping, angles,
 * projections, damping and printing. Exact comparison is used where floats hold the numbers
 * exactly or a function must hand a value back unchanged, and a tolerance where square roots or
 * trigonometry add rounding. The angle test also ties SignedAngle to Quat::AngleAxis, so the two
 * must keep one sign convention.
 */
#include "platform/math/vec3.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "math_test_util.h"
#include "platform/math/quat.h"

namespace roam::platform {
namespace {

using mathtest::VecNear;

TEST(MathVec3, ArithmeticAndConstants) {
  Vec3 v(1, 2, 3);
  // Each step builds on the last: (2, 3, 4), (4, 6, 8), (3, 5, 7), then (1.5, 2.5, 3.5). Halves
  // are exact in binary, so == is fair.
  v += {1, 1, 1};
  v *= 2;
  v -= Vec3::One();
  v /= 2;
  EXPECT_EQ(v, Vec3(1.5f, 2.5f, 3.5f));
  EXPECT_EQ(-v + v, Vec3::Zero());
  EXPECT_EQ(2.0f * Vec3(1, 2, 3), Vec3(1, 2, 3) * 2.0f);
  EXPECT_EQ(Vec3(2, 4, 6) / 2, Vec3(1, 2, 3));
  EXPECT_NE(Vec3::Up(), Vec3::Down());
  EXPECT_EQ(Vec3::Left(), -Vec3::Right());
  EXPECT_EQ(Vec3::Back(), -Vec3::Forward());
  EXPECT_EQ(Scale({1, 2, 3}, {4, 5, 6}), Vec3(4, 10, 18));
  EXPECT_EQ(Min({1, 5, -2}, {3, 0, -1}), Vec3(1, 0, -2));
  EXPECT_EQ(Max({1, 5, -2}, {3, 0, -1}), Vec3(3, 5, -1));
  // This compiles only while Dot and the Vec3 constructor stay usable in constant expressions; 4 +
  // 10 + 18 = 32.
  static_assert(Dot(Vec3(1, 2, 3), Vec3(4, 5, 6)) == 32);
}

TEST(MathVec3, CrossFollowsTheAxisConvention) {
  // +x right, +y up, +z forward: right x up = forward, forward x right = up.
  EXPECT_EQ(Cross(Vec3::Right(), Vec3::Up()), Vec3::Forward());
  EXPECT_EQ(Cross(Vec3::Forward(), Vec3::Right()), Vec3::Up());
  EXPECT_EQ(Cross(Vec3::Up(), Vec3::Forward()), Vec3::Right());
  EXPECT_EQ(Cross(Vec3(2, 3, 4), Vec3(2, 3, 4)), Vec3::Zero());
}

TEST(MathVec3, MagnitudeAndNormalized) {
  EXPECT_FLOAT_EQ(Vec3(3, 4, 12).Magnitude(), 13.0f);
  EXPECT_FLOAT_EQ(Vec3(3, 4, 12).SqrMagnitude(), 169.0f);
  EXPECT_TRUE(VecNear(Vec3(0, -7, 0).Normalized(), Vec3::Down()));
  EXPECT_NEAR(Vec3(1e3f, -2e3f, 5e2f).Normalized().Magnitude(), 1.0f, 1e-6f);
  EXPECT_EQ(Vec3::Zero().Normalized(), Vec3::Zero());
  // A length of 1e-7 already counts as zero, so a caller can get a zero vector back from non-zero
  // input and must not assume unit length.
  EXPECT_EQ(Vec3(1e-7f, 0, 0).Normalized(), Vec3::Zero());
  EXPECT_FLOAT_EQ(Distance({1, 1, 1}, {4, 5, 1}), 5.0f);
}

TEST(MathVec3, LerpClampsTButLerpUnclampedDoesNot) {
  const Vec3 a(0, 0, 0), b(10, -10, 2);
  EXPECT_EQ(Lerp(a, b, 0.5f), Vec3(5, -5, 1));
  EXPECT_EQ(Lerp(a, b, -1), a);
  EXPECT_EQ(Lerp(a, b, 2), b);
  EXPECT_EQ(LerpUnclamped(a, b, 2), Vec3(20, -20, 4));
  EXPECT_EQ(LerpUnclamped(a, b, -0.5f), Vec3(-5, 5, -1));
}

struct MoveCase {
  Vec3 current, target;
  float maxDelta;
  Vec3 expected;
};

TEST(MathVec3, MoveTowardsStepsWithoutOvershooting) {
  // (3, 4, 0) is 5 long, so a step of 2.5 covers half of it and a step of 5 just arrives. The rows
  // with equal points would divide by a zero distance if it were not handled.
  const std::vector<MoveCase> cases = {
      {{0, 0, 0}, {10, 0, 0}, 3, {3, 0, 0}},
      {{0, 0, 0}, {3, 4, 0}, 2.5f, {1.5f, 2, 0}},
      {{0, 0, 0}, {3, 4, 0}, 5, {3, 4, 0}},
      {{0, 0, 0}, {3, 4, 0}, 100, {3, 4, 0}},
      {{1, 1, 1}, {1, 1, 1}, 1, {1, 1, 1}},
      {{1, 1, 1}, {1, 1, 1}, 0, {1, 1, 1}},
      {{5, 0, 0}, {0, 0, 0}, 0, {5, 0, 0}},
      {{0, 0, 0}, {0, 0, 10}, -2, {0, 0, -2}},  // negative step moves away
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(VecNear(MoveTowards(c.current, c.target, c.maxDelta), c.expected))
        << c.current << " -> " << c.target << " by " << c.maxDelta;
  }
  // Repeated steps land exactly on the target and stay there.
  Vec3 p(0, 0, 0);
  const Vec3 target(1, 2, 2);
  // The target is 3 away: four steps cover 2.8, the fifth needs only 0.2 and must return the
  // target itself, and the other five leave it there.
  for (int i = 0; i < 10; ++i) p = MoveTowards(p, target, 0.7f);
  EXPECT_EQ(p, target);
}

// The magnitude of signedAngle also serves as the expected result of the unsigned Angle.
struct AngleCase {
  Vec3 from, to, axis;
  float signedAngle;
};

TEST(MathVec3, AngleAndSignedAngle) {
  const std::vector<AngleCase> cases = {
      {Vec3::Forward(), Vec3::Right(), Vec3::Up(), 90},
      {Vec3::Forward(), Vec3::Left(), Vec3::Up(), -90},
      {Vec3::Forward(), Vec3::Right(), Vec3::Down(), -90},
      {Vec3::Forward(), {1, 0, 1}, Vec3::Up(), 45},
      {Vec3::Forward(), {-1, 0, 1}, Vec3::Up(), -45},
      {{0, 0, 5}, {0, -2, 0}, Vec3::Right(), 90},  // pitch down about right is positive
      {Vec3::Forward(), Vec3::Forward(), Vec3::Up(), 0},
      {Vec3::Forward(), Vec3::Back(), Vec3::Up(), 180},
      // The axis only picks the sign; a tilted axis gives the same magnitude.
      {Vec3::Forward(), Vec3::Right(), {0.3f, 1, 0.2f}, 90},
  };
  for (const auto& c : cases) {
    // Forward x right is up, so an up axis gives plus and a down axis minus. For opposite vectors
    // the cross product is zero and offers no sign; the result is then +180.
    EXPECT_NEAR(SignedAngle(c.from, c.to, c.axis), c.signedAngle, 1e-3f)
        << c.from << " -> " << c.to << " about " << c.axis;
    EXPECT_NEAR(Angle(c.from, c.to), std::abs(c.signedAngle), 1e-3f) << c.from << " -> " << c.to;
  }
  EXPECT_EQ(Angle(Vec3::Zero(), Vec3::Up()), 0.0f);
  // The cosine here is about 1 - 5e-7, where one float step shifts the angle by some 0.003
  // degrees, far beyond this tolerance; an acos of the dot product would not do.
  EXPECT_NEAR(Angle({1, 0, 0}, {1, 1e-3f, 0}), 0.0572958f, 1e-5f);

  // The sign agrees with AngleAxis about the same axis.
  for (float degrees : {-170.0f, -90.0f, -12.5f, 0.5f, 33.0f, 179.0f}) {
    const Vec3 axis = Vec3(1, 2, -0.5f).Normalized();
    // The angle between from and to equals the turn only when from is perpendicular to the axis,
    // hence the projection first.
    const Vec3 from = ProjectOnPlane({0, 0, 1}, axis);
    const Vec3 to = Quat::AngleAxis(degrees, axis) * from;
    EXPECT_NEAR(SignedAngle(from, to, axis), degrees, 1e-3f);
  }
}

TEST(MathVec3, ProjectionsAndClampMagnitude) {
  const Vec3 v(3, 4, 5);
  EXPECT_TRUE(VecNear(Project(v, {0, 2, 0}), {0, 4, 0}));
  EXPECT_TRUE(VecNear(ProjectOnPlane(v, {0, 2, 0}), {3, 0, 5}));
  // The second vector need not be unit length: the dot product 7 over the squared length 2 gives
  // the factor 3.5.
  EXPECT_TRUE(VecNear(Project(v, {1, 1, 0}), {3.5f, 3.5f, 0}));
  EXPECT_EQ(Project(v, Vec3::Zero()), Vec3::Zero());
  // With no normal there is nothing to remove, so v returns whole. That keeps Project and
  // ProjectOnPlane adding up to v.
  EXPECT_EQ(ProjectOnPlane(v, Vec3::Zero()), v);

  EXPECT_TRUE(VecNear(ClampMagnitude({3, 4, 0}, 2.5f), {1.5f, 2, 0}));
  // A vector exactly at the limit passes through unscaled, which is what makes == hold.
  EXPECT_EQ(ClampMagnitude({3, 4, 0}, 5), Vec3(3, 4, 0));
  EXPECT_EQ(ClampMagnitude({3, 4, 0}, 0), Vec3::Zero());
}

TEST(MathVec3, SmoothDampSettlesOnTheTargetWithoutOvershoot) {
  Vec3 p(0, 0, 0), velocity;
  const Vec3 target(10, 0, -5);
  float lastDistance = Distance(p, target);
  for (int frame = 0; frame < 150; ++frame) {
    p = SmoothDamp(p, target, velocity, 0.5f, 1e9f, 0.02f);
    const float d = Distance(p, target);
    // The slack of 1e-5 allows for rounding once the point has almost settled; a real overshoot
    // would make the distance grow again.
    ASSERT_LE(d, lastDistance + 1e-5f) << "frame " << frame;
    lastDistance = d;
  }
  EXPECT_LT(lastDistance, 0.05f);

  // The speed cap holds it back.
  Vec3 slow(0, 0, 0), slowVelocity;
  for (int frame = 0; frame < 50; ++frame) {
    slow = SmoothDamp(slow, target, slowVelocity, 0.5f, 2.0f, 0.02f);
  }
  // Fifty frames of 0.02 s make one second, so a cap of 2 units/s allows 2 units of travel. The
  // lower bound below shows that it does move.
  EXPECT_LT(slow.Magnitude(), 2.0f * 1.0f + 0.05f);
  EXPECT_GT(slow.Magnitude(), 0.5f);

  // No time passing: nothing moves.
  Vec3 still(1, 2, 3), stillVelocity(1, 0, 0);
  EXPECT_EQ(SmoothDamp(still, target, stillVelocity, 0.5f, 10, 0), still);
  EXPECT_EQ(stillVelocity, Vec3(1, 0, 0));
}

TEST(MathVec3, Vec2Basics) {
  Vec2 v(3, 4);
  EXPECT_FLOAT_EQ(v.Magnitude(), 5);
  EXPECT_FLOAT_EQ(v.Normalized().x, 0.6f);
  EXPECT_EQ(Vec2::Zero().Normalized(), Vec2::Zero());
  v += {1, 1};
  v *= 2;
  EXPECT_EQ(v, Vec2(8, 10));
  // v is (8, 10) by now: half is (4, 5), less (1, 1) is (3, 4).
  EXPECT_EQ(v / 2 - Vec2(1, 1), Vec2(3, 4));
  EXPECT_EQ(-Vec2(1, -2), Vec2(-1, 2));
  EXPECT_EQ(2.0f * Vec2(1, 2), Vec2(2, 4));
  EXPECT_FLOAT_EQ(Dot(Vec2(1, 2), Vec2(3, 4)), 11);
  EXPECT_EQ(Lerp(Vec2(0, 0), Vec2(4, 8), 0.25f), Vec2(1, 2));
  EXPECT_EQ(Lerp(Vec2(0, 0), Vec2(4, 8), 5), Vec2(4, 8));
  EXPECT_NEAR(Distance(ClampMagnitude(Vec2(6, 8), 5), Vec2(3, 4)), 0.0f, 1e-5f);
  // At length 0.5 this is under the limit and must come back bit for bit, while (6, 8) above is
  // halved from length 10 to 5.
  EXPECT_EQ(ClampMagnitude(Vec2(0.3f, 0.4f), 5), Vec2(0.3f, 0.4f));
}

TEST(MathVec3, Printing) {
  std::ostringstream os;
  os << Vec3(1, 2.5f, -3) << ' ' << Vec2(0.25f, 7);
  // The same operators write the vectors into the failure messages of these tests; whole numbers
  // print without a decimal point.
  EXPECT_EQ(os.str(), "(1, 2.5, -3) (0.25, 7)");
}

}  // namespace
}  // namespace roam::platform
