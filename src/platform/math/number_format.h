#pragma once

#include <string>

namespace roam::platform {

// How the device groups digits in money and clocks.
struct DigitGrouping {
  std::string separator = ",";
  int groupSize = 3;  // 0 or less: no grouping
  std::string decimalPoint = ".";
};

// Plain decimal: "-1234".
std::string FormatInt(long long v);
// The general float format: the shortest text that reads back as the same float, at most 7
// significant digits; exponent form ("1.234568E+07", "1E-05") when the decimal exponent is
// 7 or more or -5 or less, so 0.0001 stays "0.0001". Zero (either sign) is "0"; "NaN",
// "Infinity", "-Infinity".
std::string FormatGeneral(float v);
// Rounded to `decimals` places (0 to kMaxGroupedDecimals, halves to even where the half is
// exactly representable) and grouped: "1,234,567", "1,234.5".
inline constexpr int kMaxGroupedDecimals = 6;
std::string FormatGroupedFixed(double v, int decimals, const DigitGrouping& g);
// Rounded to an integer (halves to even) and grouped: "1,234,567", "-1,500".
std::string FormatGrouped(double v, const DigitGrouping& g);
// Grouped with two decimals: "1,234.50"; the second decimal rounds halves to even where the
// half is exactly representable.
std::string FormatGroupedTwoDecimals(double v, const DigitGrouping& g);

}  // namespace roam::platform
