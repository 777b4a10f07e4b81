/*
 * Pins how rotations turn vectors, compose, convert to and from Euler angles, and blend. The first
 * test fixes the signs of yaw, pitch and roll on the axis vectors, and later tests build on it by
 * using Quat::Euler and AngleAxis to make their expected rotations. SameRotation does the
 * comparing where rounding or a flipped quaternion sign is acceptable; plain equality is kept for
 * results that must be the identity or the target itself. Euler angles are checked one by one
 * modulo 360 and then rebuilt into a rotation.
 */
#include "platform/math/quat.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "math_test_util.h"

namespace roam::platform {
namespace {

using mathtest::SameAngle;
using mathtest::SameRotation;
using mathtest::VecNear;

struct RotateCase {
  const char* name;
  Quat q;
  Vec3 v;
  Vec3 expected;
};

// The signs follow one cycle: +90 about y takes z to x, about x takes y to z, and about z takes x
// to y. A change to one of them breaks code that mixes Euler angles with AngleAxis.
TEST(MathQuat, AxesAndSignConventions) {
  const std::vector<RotateCase> cases = {
      {"yaw +90 turns forward to right", Quat::AngleAxis(90, Vec3::Up()), Vec3::Forward(),
       Vec3::Right()},
      {"Euler yaw +90", Quat::Euler(0, 90, 0), Vec3::Forward(), Vec3::Right()},
      {"Euler yaw -90", Quat::Euler(0, -90, 0), Vec3::Forward(), Vec3::Left()},
      {"yaw 180", Quat::Euler(0, 180, 0), Vec3::Forward(), Vec3::Back()},
      {"positive pitch tilts forward down", Quat::Euler(90, 0, 0), Vec3::Forward(), Vec3::Down()},
      {"negative pitch tilts forward up", Quat::Euler(-90, 0, 0), Vec3::Forward(), Vec3::Up()},
      {"pitch carries up to forward", Quat::Euler(90, 0, 0), Vec3::Up(), Vec3::Forward()},
      {"roll +90 turns right to up", Quat::Euler(0, 0, 90), Vec3::Right(), Vec3::Up()},
      {"roll leaves forward alone", Quat::Euler(0, 0, 57), Vec3::Forward(), Vec3::Forward()},
      {"yaw 45 of a scaled vector", Quat::Euler(0, 45, 0), Vec3(0, 3, 2),
       Vec3(1.41421356f, 3, 1.41421356f)},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(VecNear(c.q * c.v, c.expected)) << c.name;
  }
}

TEST(MathQuat, EulerComposesYawPitchRollWithRollFirst) {
  const std::vector<Vec3> angles = {{30, 0, 0},     {0, 45, 0},    {0, 0, 60},     {30, 45, 60},
                                    {-20, 170, 95}, {89, 200, -5}, {135, -60, 300}};
  for (Vec3 a : angles) {
    // The rightmost factor acts first, so a vector is rolled about forward, then pitched about
    // right, then yawed about up. The Vec3 holds these as z, x and y.
    const Quat expected = Quat::AngleAxis(a.y, Vec3::Up()) * Quat::AngleAxis(a.x, Vec3::Right()) *
                          Quat::AngleAxis(a.z, Vec3::Forward());
    EXPECT_TRUE(SameRotation(Quat::Euler(a), expected, 1e-4f)) << a;
    EXPECT_TRUE(SameRotation(Quat::Euler(a.x, a.y, a.z), expected, 1e-4f)) << a;
  }

  // Pitch down 30 first, then yaw 90: forward ends up to the right and 30 degrees below.
  const Vec3 v = Quat::Euler(30, 90, 0) * Vec3::Forward();
  // The pitch gives (0, -0.5, 0.866), and the yaw then carries the z part over to x.
  EXPECT_TRUE(VecNear(v, {0.8660254f, -0.5f, 0}));
  // Pitching about world x after the yaw would have left it level.
  const Vec3 otherOrder =
      Quat::AngleAxis(30, Vec3::Right()) * (Quat::AngleAxis(90, Vec3::Up()) * Vec3::Forward());
  EXPECT_FALSE(VecNear(v, otherOrder, 0.1f));
}

TEST(MathQuat, ProductAppliesRightOperandFirst) {
  const Quat a = Quat::Euler(10, 70, -30);
  const Quat b = Quat::Euler(-45, 15, 80);
  const Vec3 v(0.3f, -2, 5);
  // The tolerance is wider than the default because v is about 5.4 long and the rounding of two
  // rotations adds up.
  EXPECT_TRUE(VecNear((a * b) * v, a * (b * v), 1e-4f));
  EXPECT_TRUE(VecNear(a.Inverse() * (a * v), v, 1e-4f));
  EXPECT_TRUE(SameRotation(a * a.Inverse(), Quat::Identity()));
  // Rotation keeps length.
  EXPECT_NEAR((a * v).Magnitude(), v.Magnitude(), 1e-5f);
}

// Many angle triples describe one rotation, so readBack holds the triple that EulerAngles settles
// on, not always the one put in.
struct EulerCase {
  Vec3 in;
  Vec3 readBack;
};

TEST(MathQuat, EulerAnglesReadBackInZeroTo360) {
  const std::vector<EulerCase> cases = {
      {{10, 20, 30}, {10, 20, 30}},
      {{0, 0, 0}, {0, 0, 0}},
      {{-10, -20, -30}, {350, 340, 330}},
      {{0, 370, 0}, {0, 10, 0}},
      {{0, 720, 0}, {0, 0, 0}},
      {{0, -360, 0}, {0, 0, 0}},
      {{0, 0, -0.5f}, {0, 0, 359.5f}},
      {{45, 180, 0}, {45, 180, 0}},
      {{80, 300, 200}, {80, 300, 200}},
      // Pitch beyond 90 reads back as the equivalent pitch below 90, turned round.
      {{120, 0, 0}, {60, 180, 180}},
      // Gimbal lock: roll folds into yaw (yaw - roll looking down, yaw + roll looking up).
      {{90, 30, 0}, {90, 30, 0}},
      {{90, 30, 20}, {90, 10, 0}},
      {{-90, 30, 20}, {270, 50, 0}},
      {{270, 0, 0}, {270, 0, 0}},
  };
  for (const auto& c : cases) {
    const Quat q = Quat::Euler(c.in);
    const Vec3 e = q.EulerAngles();
    EXPECT_TRUE(SameAngle(e.x, c.readBack.x)) << c.in << " read " << e;
    EXPECT_TRUE(SameAngle(e.y, c.readBack.y)) << c.in << " read " << e;
    EXPECT_TRUE(SameAngle(e.z, c.readBack.z)) << c.in << " read " << e;
    // This holds whichever triple was picked: the angles read back must rebuild the rotation they
    // came from.
    EXPECT_TRUE(SameRotation(Quat::Euler(e), q)) << c.in << " read " << e;
  }
}

TEST(MathQuat, GimbalLockReadsCleanlyFromComposedRotations) {
  // Rotations built step by step carry float noise; looking straight down or up they still
  // read back as a plain yaw and pitch instead of an arbitrary yaw/roll split.
  struct Case {
    float yaw, pitch, roll;
    Vec3 readBack;
  };
  // At pitch 90 the first row folds to yaw 37 - 20 = 17, and at -90 the same yaw and roll give 37
  // + 20 = 57. Roll reads 0 in each case, and a negative yaw such as -70 reads 290.
  const std::vector<Case> cases = {
      {37, 90, 20, {90, 17, 0}},   {200, 90, -15, {90, 215, 0}}, {-70, 90, 0, {90, 290, 0}},
      {37, -90, 20, {270, 57, 0}}, {123, 270, 7, {270, 130, 0}},
  };
  for (const auto& c : cases) {
    const Quat q = Quat::AngleAxis(c.yaw, Vec3::Up()) * Quat::AngleAxis(c.pitch, Vec3::Right()) *
                   Quat::AngleAxis(c.roll, Vec3::Forward());
    const Vec3 e = q.EulerAngles();
    // The sine of the pitch is flat near 90 degrees, so float noise in the quaternion can hide a
    // larger error in the angle; the looser 1e-2 leaves room for it.
    EXPECT_TRUE(SameAngle(e.x, c.readBack.x, 1e-2f)) << e;
    EXPECT_TRUE(SameAngle(e.y, c.readBack.y, 1e-2f)) << e;
    EXPECT_TRUE(SameAngle(e.z, c.readBack.z, 1e-2f)) << e;
    EXPECT_TRUE(SameRotation(Quat::Euler(e), q, 1e-2f)) << e;
  }
  const Vec3 down = Quat::LookRotation(Vec3::Down()).EulerAngles();
  EXPECT_TRUE(SameAngle(down.x, 90)) << down;
  EXPECT_TRUE(SameAngle(down.y, 0)) << down;
  EXPECT_TRUE(SameAngle(down.z, 0)) << down;
}

// Sweeps 14 * 10 * 10 = 1400 rotations. The pitches crowd around +90 and -90, where the split
// between yaw and roll breaks down, and angles like -0.001 and 359.999 probe the seam at 360.
// ASSERT stops at the first bad combination instead of flooding the log.
TEST(MathQuat, EulerAnglesRoundTripAcrossTheRange) {
  const std::vector<float> pitches = {-179,   -135, -90,   -89.9999f, -89.99f, -45, 0,
                                      0.001f, 45,   89.9f, 89.9999f,  90,      135, 300};
  const std::vector<float> others = {-350, -90, -0.001f, 0, 15, 90, 179.9f, 180, 271, 359.999f};
  for (float p : pitches) {
    for (float y : others) {
      for (float r : others) {
        const Quat q = Quat::Euler(p, y, r);
        const Vec3 e = q.EulerAngles();
        for (float a : {e.x, e.y, e.z}) {
          ASSERT_GE(a, 0.0f) << Vec3(p, y, r);
          // The upper bound is exclusive: a slightly negative angle that rounds up to 360 when
          // wrapped must read as 0.
          ASSERT_LT(a, 360.0f) << Vec3(p, y, r);
        }
        ASSERT_TRUE(SameRotation(Quat::Euler(e), q, 0.01f)) << Vec3(p, y, r) << " read " << e;
      }
    }
  }
}

TEST(MathQuat, LookRotationFacesTheDirectionWithUpKeptUp) {
  // None of these is vertical, so world up always has a part at right angles to the direction.
  // Their lengths differ on purpose, since LookRotation takes directions that are not normalized.
  const std::vector<Vec3> directions = {{0, 0, 1}, {1, 0, 0},  {-1, 0, 0}, {0, 0, -5},
                                        {1, 0, 1}, {3, 4, -2}, {0, -1, 1}, {-0.2f, 0.9f, 0.1f}};
  for (Vec3 d : directions) {
    const Quat q = Quat::LookRotation(d);
    EXPECT_TRUE(VecNear(q.Forward(), d.Normalized())) << d;
    EXPECT_NEAR(Dot(q.Up(), q.Forward()), 0.0f, 1e-5f) << d;
    EXPECT_GT(q.Up().y, 0.0f) << d;
    // No roll: right stays level.
    EXPECT_NEAR(q.Right().y, 0.0f, 1e-5f) << d;
  }
  EXPECT_TRUE(SameRotation(Quat::LookRotation(Vec3::Right()), Quat::Euler(0, 90, 0)));
  EXPECT_TRUE(SameRotation(Quat::LookRotation({1, 0, 1}), Quat::Euler(0, 45, 0)));
  // This direction dips 45 degrees below level, and looking down is positive pitch.
  EXPECT_TRUE(SameRotation(Quat::LookRotation({0, -1, 1}), Quat::Euler(45, 0, 0)));
  EXPECT_TRUE(SameRotation(Quat::LookRotation(Vec3::Back()), Quat::Euler(0, 180, 0)));
}

TEST(MathQuat, LookRotationStraightUpDownAndCustomUp) {
  // A zero direction gives nothing to face, so the result falls back to the identity instead of
  // NaN.
  EXPECT_EQ(Quat::LookRotation(Vec3::Zero()), Quat::Identity());

  // Straight down or up with world up: a plain pitch.
  const Quat down = Quat::LookRotation(Vec3::Down());
  // Here the cross product of up and forward is zero and cannot supply a right axis. A pitch of 90
  // about right settles it: forward goes down and up swings to forward.
  EXPECT_TRUE(VecNear(down.Forward(), Vec3::Down()));
  EXPECT_TRUE(VecNear(down.Up(), Vec3::Forward()));
  const Quat up = Quat::LookRotation(Vec3(0, 7, 0));
  EXPECT_TRUE(VecNear(up.Forward(), Vec3::Up()));
  EXPECT_TRUE(VecNear(up.Up(), Vec3::Back()));

  // A custom up rolls the result.
  const Quat rolled = Quat::LookRotation(Vec3::Forward(), Vec3::Right());
  EXPECT_TRUE(VecNear(rolled.Forward(), Vec3::Forward()));
  EXPECT_TRUE(VecNear(rolled.Up(), Vec3::Right()));
  // Roll +90 turns right to up and so up to left; leaning up toward right is therefore -90, read
  // back as 270.
  EXPECT_TRUE(SameAngle(rolled.EulerAngles().z, 270));

  // An up that is not perpendicular is straightened.
  const Quat tilted = Quat::LookRotation(Vec3::Forward(), {0, 1, 1});
  // Taking away the part of (0, 1, 1) that lies along forward leaves (0, 1, 0).
  EXPECT_TRUE(VecNear(tilted.Up(), Vec3::Up()));
}

TEST(MathQuat, FromToRotationTurnsOneDirectionIntoAnother) {
  // The last three pairs are opposite directions: their cross product is zero, so it cannot name
  // the axis of the half turn and another perpendicular one has to be found.
  const std::vector<std::pair<Vec3, Vec3>> cases = {
      {{0, 0, 1}, {1, 0, 0}},  {{1, 2, 3}, {-3, 0.5f, 2}}, {{0, 0, 1}, {0, 0, 2}},
      {{0, 0, 1}, {0, 0, -1}}, {{0, 1, 0}, {0, -3, 0}},    {{1, 1, 0}, {-1, -1, 0}},
  };
  for (const auto& [from, to] : cases) {
    const Quat q = Quat::FromToRotation(from, to);
    EXPECT_TRUE(VecNear(q * from.Normalized(), to.Normalized())) << from << " -> " << to;
    // A rotation with extra spin about the target would pass the check above but turn through a
    // larger angle, so this demands the shortest one.
    EXPECT_NEAR(Angle(Quat::Identity(), q), Angle(from, to), 1e-3f) << from << " -> " << to;
  }
  // Turning a flat direction round keeps it flat: a half turn about up.
  EXPECT_TRUE(
      SameRotation(Quat::FromToRotation(Vec3::Forward(), Vec3::Back()), Quat::Euler(0, 180, 0)));
  EXPECT_EQ(Quat::FromToRotation(Vec3::Zero(), Vec3::Up()), Quat::Identity());
}

// Half of 0.05 degrees has a cosine of about 1 - 9.5e-8, less than two float steps below 1, so the
// last case needs a formula that keeps its precision there.
TEST(MathQuat, AngleBetweenRotations) {
  EXPECT_NEAR(Angle(Quat::Euler(0, 10, 0), Quat::Euler(0, 350, 0)), 20.0f, 1e-3f);
  EXPECT_NEAR(Angle(Quat::Identity(), Quat::Euler(0, 0, 180)), 180.0f, 1e-3f);
  const Quat q = Quat::Euler(20, 30, 40);
  EXPECT_NEAR(Angle(q, Quat(-q.x, -q.y, -q.z, -q.w)), 0.0f, 1e-3f);
  EXPECT_NEAR(Angle(q, q), 0.0f, 1e-6f);
  // A tiny difference is still measured (no acos dead zone).
  EXPECT_NEAR(Angle(q, q * Quat::AngleAxis(0.05f, Vec3::Up())), 0.05f, 5e-3f);
}

TEST(MathQuat, SlerpAndLerpTakeTheShortPathWithClampedT) {
  const Quat a = Quat::Identity();
  const Quat b = Quat::Euler(0, 90, 0);
  EXPECT_TRUE(SameRotation(Slerp(a, b, 0.5f), Quat::Euler(0, 45, 0)));
  EXPECT_TRUE(SameRotation(Slerp(a, b, 0.25f), Quat::Euler(0, 22.5f, 0)));
  EXPECT_TRUE(SameRotation(Slerp(a, b, -1), a));
  EXPECT_TRUE(SameRotation(Slerp(a, b, 2), b));
  EXPECT_TRUE(SameRotation(Lerp(a, b, 0.5f), Quat::Euler(0, 45, 0)));
  EXPECT_TRUE(SameRotation(Lerp(a, b, 3), b));

  // 10 and 350 degrees are 20 apart through 0, not 340 through 180.
  const Quat p = Quat::Euler(0, 10, 0);
  const Quat q = Quat::Euler(0, 350, 0);
  EXPECT_TRUE(SameRotation(Slerp(p, q, 0.5f), Quat::Identity()));
  EXPECT_TRUE(SameRotation(Lerp(p, q, 0.5f), Quat::Identity()));
  // The same holds when the target is stored as the negated quaternion.
  const Quat qNeg(-q.x, -q.y, -q.z, -q.w);
  // One of q and qNeg has a negative dot product with p whichever sign Quat::Euler picks, so the
  // two pairs of checks together force the blend to flip one operand when needed.
  EXPECT_TRUE(SameRotation(Slerp(p, qNeg, 0.5f), Quat::Identity()));
  EXPECT_TRUE(SameRotation(Lerp(p, qNeg, 0.5f), Quat::Identity()));

  // Slerp moves at constant angular speed on a large arc.
  const Quat far = Quat::Euler(0, 170, 0);
  // 0.3 of 170 degrees is 51. Blending the components linearly and normalizing would give only
  // about 44.7.
  EXPECT_NEAR(Angle(a, Slerp(a, far, 0.3f)), 51.0f, 1e-2f);
}

TEST(MathQuat, RotateTowardsNeverOvershoots) {
  const Quat from = Quat::Identity();
  const Quat to = Quat::Euler(0, 90, 0);
  EXPECT_TRUE(SameRotation(RotateTowards(from, to, 30), Quat::Euler(0, 30, 0)));
  // Once the step covers the remaining angle the target itself comes back, not a recomputed near
  // match, so a caller can compare with == to see that it has arrived.
  EXPECT_EQ(RotateTowards(from, to, 90), to);
  EXPECT_EQ(RotateTowards(from, to, 500), to);
  EXPECT_TRUE(SameRotation(RotateTowards(from, from, 10), from));
  // Across the 0/360 seam it turns the short way.
  EXPECT_TRUE(SameRotation(RotateTowards(Quat::Euler(0, 350, 0), Quat::Euler(0, 20, 0), 10),
                           Quat::Euler(0, 0, 0)));
}

TEST(MathQuat, DirectionAccessorsAndPrinting) {
  const Quat q = Quat::Euler(0, 90, 0);
  EXPECT_TRUE(VecNear(q.Forward(), Vec3::Right()));
  // With forward turned to right, the right axis moves on a quarter turn to back.
  EXPECT_TRUE(VecNear(q.Right(), Vec3::Back()));
  EXPECT_TRUE(VecNear(q.Up(), Vec3::Up()));
  EXPECT_TRUE(VecNear(Quat::Identity().Forward(), Vec3::Forward()));

  const Quat n = Quat(0, 0, 0, 2).Normalized();
  EXPECT_EQ(n, Quat::Identity());
  // A zero quaternion describes no rotation and cannot be scaled to length 1, so it becomes the
  // identity; the zero axis below is handled alike.
  EXPECT_EQ(Quat(0, 0, 0, 0).Normalized(), Quat::Identity());
  EXPECT_TRUE(SameRotation(Quat::AngleAxis(40, {0, 5, 0}), Quat::Euler(0, 40, 0)));
  EXPECT_EQ(Quat::AngleAxis(40, Vec3::Zero()), Quat::Identity());

  std::ostringstream os;
  os << Quat(0, 0.5f, 0, 1);
  // Components print in the order x, y, z, w.
  EXPECT_EQ(os.str(), "(0, 0.5, 0, 1)");
}

}  // namespace
}  // namespace roam::platform
