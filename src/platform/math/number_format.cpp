#include "platform/math/number_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace roam::platform {

namespace {

// Inserts the separator between groups of digits counted from the right.
std::string GroupDigits(const std::string& digits, const DigitGrouping& g) {
  if (g.groupSize <= 0 || digits.size() <= static_cast<std::size_t>(g.groupSize)) return digits;
  const std::size_t size = static_cast<std::size_t>(g.groupSize);
  std::string out;
  std::size_t first = digits.size() % size;
  if (first == 0) first = size;
  out.append(digits, 0, first);
  for (std::size_t i = first; i < digits.size(); i += size) {
    out += g.separator;
    out.append(digits, i, size);
  }
  return out;
}

std::string NonFinite(double v) {
  if (std::isnan(v)) return "NaN";
  return v > 0 ? "Infinity" : "-Infinity";
}

}  // namespace

std::string FormatInt(long long v) {
  return std::to_string(v);
}

std::string FormatGeneral(float v) {
  if (!std::isfinite(v)) return NonFinite(v);
  if (v == 0.0f) return "0";

  // The fewest significant digits (up to 7) whose text reads back as the same float.
  char buf[32];
  for (int digits = 1; digits <= 7; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, static_cast<double>(v));
    if (std::strtof(buf, nullptr) == v) break;
  }

  // buf is "[-]d[.ddd]e[+-]xx": take the sign, the digits and the decimal exponent.
  std::string text(buf);
  const bool negative = text[0] == '-';
  if (negative) text.erase(0, 1);
  const std::size_t e = text.find('e');
  const int exponent = std::atoi(text.c_str() + e + 1);
  std::string digits;
  for (std::size_t i = 0; i < e; ++i) {
    if (text[i] != '.') digits += text[i];
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string out = negative ? "-" : "";
  if (exponent >= 7 || exponent < -4) {
    out += digits[0];
    if (digits.size() > 1) out += "." + digits.substr(1);
    char exp[16];
    std::snprintf(exp, sizeof exp, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    out += exp;
  } else if (exponent >= 0) {
    const std::size_t intDigits = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= intDigits) {
      out += digits + std::string(intDigits - digits.size(), '0');
    } else {
      out += digits.substr(0, intDigits) + "." + digits.substr(intDigits);
    }
  } else {
    out += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  }
  return out;
}

// "%.Nf" text of v (rounded exactly, ties to even) split into sign, integer digits and
// fraction digits, then grouped. A value that rounds to zero loses its minus sign.
std::string FormatGroupedFixed(double v, int decimals, const DigitGrouping& g) {
  decimals = decimals < 0 ? 0 : (decimals > kMaxGroupedDecimals ? kMaxGroupedDecimals : decimals);
  if (!std::isfinite(v)) return NonFinite(v);
  const int needed = std::snprintf(nullptr, 0, "%.*f", decimals, v);
  std::string text(static_cast<std::size_t>(needed), '\0');
  std::snprintf(text.data(), text.size() + 1, "%.*f", decimals, v);

  bool negative = false;
  if (!text.empty() && text[0] == '-') {
    negative = true;
    text.erase(0, 1);
  }
  const std::size_t dot = text.find('.');
  const std::string intPart = text.substr(0, dot);
  const std::string fracPart = dot == std::string::npos ? std::string() : text.substr(dot + 1);
  if (text.find_first_not_of("0.") == std::string::npos) negative = false;

  std::string out = negative ? "-" : "";
  out += GroupDigits(intPart, g);
  if (!fracPart.empty()) out += g.decimalPoint + fracPart;
  return out;
}

std::string FormatGrouped(double v, const DigitGrouping& g) {
  return FormatGroupedFixed(v, 0, g);
}

std::string FormatGroupedTwoDecimals(double v, const DigitGrouping& g) {
  return FormatGroupedFixed(v, 2, g);
}

}  // namespace roam::platform
