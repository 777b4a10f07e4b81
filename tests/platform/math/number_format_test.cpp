/*
 * Fixes the text that numbers turn into: plain integers, the shortest float form, and grouped
 * decimals whose marks come from a DigitGrouping. The tests compare whole strings, so a change in
 * rounding, sign, exponent or separator shows up at once. For grouped text, rounding has to come
 * before the sign and the separators are settled: 999999.6 gains a second comma and -0.4 loses its
 * minus.
 */
#include "platform/math/number_format.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <limits>
#include <string>
#include <vector>

namespace roam::platform {
namespace {

TEST(MathNumberFormat, FormatIntIsPlainDecimal) {
  EXPECT_EQ(FormatInt(0), "0");
  EXPECT_EQ(FormatInt(-1234), "-1234");
  EXPECT_EQ(FormatInt(1234567), "1234567");
  // The lowest long long has no positive counterpart, so negating it before taking digits would
  // overflow.
  EXPECT_EQ(FormatInt(LLONG_MIN), "-9223372036854775808");
}

struct GeneralCase {
  float v;
  const char* text;
};

// Plain notation holds from 0.0001 to below 1E+07; outside that the exponent form takes over, with
// at least two exponent digits. 12345678 has eight digits, so it is cut to seven and reads
// 1.234568E+07. Negative zero drops its sign.
TEST(MathNumberFormat, FormatGeneralIsShortestUpToSevenDigits) {
  const float inf = std::numeric_limits<float>::infinity();
  const std::vector<GeneralCase> cases = {
      {0.0f, "0"},
      {-0.0f, "0"},
      {0.1f, "0.1"},
      {0.3f, "0.3"},
      {2.0f, "2"},
      {-2.25f, "-2.25"},
      {100.0f, "100"},
      {123.456f, "123.456"},
      {1.0f / 3.0f, "0.3333333"},
      {-2.0f / 3.0f, "-0.6666667"},
      {3.14159265f, "3.141593"},
      {1000000.0f, "1000000"},
      {1234567.0f, "1234567"},
      {9999999.0f, "9999999"},
      {10000000.0f, "1E+07"},
      {12345678.0f, "1.234568E+07"},
      {-12345678.0f, "-1.234568E+07"},
      {16777217.0f, "1.677722E+07"},
      {1e20f, "1E+20"},
      {FLT_MAX, "3.402823E+38"},
      {0.0001f, "0.0001"},
      {0.00012345f, "0.00012345"},
      {1e-5f, "1E-05"},
      {1.25e-5f, "1.25E-05"},
      {-1e-10f, "-1E-10"},
      {1.401298e-45f, "1E-45"},
      {std::numeric_limits<float>::quiet_NaN(), "NaN"},
      {inf, "Infinity"},
      {-inf, "-Infinity"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatGeneral(c.v), c.text) << c.text;
}

struct GroupedCase {
  double v;
  const char* text;
};

TEST(MathNumberFormat, FormatGroupedRoundsHalvesToEvenAndGroups) {
  const DigitGrouping g;
  const std::vector<GroupedCase> cases = {
      {0, "0"},
      {7, "7"},
      {999, "999"},
      {1000, "1,000"},
      {12345, "12,345"},
      {1234567, "1,234,567"},
      {-1500, "-1,500"},
      {-999, "-999"},
      {-1234567, "-1,234,567"},
      {2.5, "2"},
      {3.5, "4"},
      {-2.5, "-2"},
      {1234.5, "1,234"},
      {1235.5, "1,236"},
      {999999.6, "1,000,000"},
      {-0.4, "0"},
      {1e12, "1,000,000,000,000"},
  };
  // Halves go to the even neighbour, so 1234.5 falls to 1,234 while 1235.5 rises to 1,236.
  for (const auto& c : cases) EXPECT_EQ(FormatGrouped(c.v, g), c.text) << c.text;
  EXPECT_EQ(FormatGrouped(std::numeric_limits<double>::quiet_NaN(), g), "NaN");
}

struct DeviceCase {
  DigitGrouping g;
  double v;
  const char* grouped;
  const char* twoDecimals;
};

TEST(MathNumberFormat, OtherDeviceGroupings) {
  // The grouping lists its separator, the digits per group and the decimal mark, in that order; a
  // group size of 0 turns separators off. Groups are counted from the decimal mark leftward, so
  // nine digits in fours split as 1 2345 6789.
  const std::vector<DeviceCase> cases = {
      {{".", 3, ","}, 1234567.25, "1.234.567", "1.234.567,25"},
      {{".", 3, ","}, -1234.5, "-1.234", "-1.234,50"},
      {{" ", 4, "."}, 12345678, "1234 5678", "1234 5678.00"},
      {{" ", 4, "."}, 123456789.125, "1 2345 6789", "1 2345 6789.12"},
      {{" ", 4, "."}, 1234, "1234", "1234.00"},
      {{"'", 3, "."}, 98765.432, "98'765", "98'765.43"},
      {{",", 0, "."}, 1234567, "1234567", "1234567.00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatGrouped(c.v, c.g), c.grouped) << c.grouped;
    // 123456789.125 is held exactly in a double, so its third decimal is a true half and goes to
    // the even .12.
    EXPECT_EQ(FormatGroupedTwoDecimals(c.v, c.g), c.twoDecimals) << c.twoDecimals;
  }
}

TEST(MathNumberFormat, FormatGroupedTwoDecimals) {
  const DigitGrouping g;
  const std::vector<GroupedCase> cases = {
      {0, "0.00"},
      {1234.5, "1,234.50"},
      {-1234.567, "-1,234.57"},
      {1234567.891, "1,234,567.89"},
      {999.999, "1,000.00"},
      {12.3, "12.30"},
      {-0.001, "0.00"},
      // Exact halves go to even; 2.675 is stored just below the half.
      {0.125, "0.12"},
      {0.375, "0.38"},
      {2.675, "2.67"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatGroupedTwoDecimals(c.v, g), c.text) << c.text;
  // A run clock kept as a float.
  EXPECT_EQ(FormatGroupedTwoDecimals(83.5f, g), "83.50");
}

}  // namespace
}  // namespace roam::platform
