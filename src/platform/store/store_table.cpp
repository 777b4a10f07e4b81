/*
 * Hashes a row's key, kind and value bits into the one number stored beside the row and compared
 * when it is loaded.
 */
#include "platform/store/detail/store_table.h"

#include <bit>
#include <cmath>
#include <limits>

namespace roam::platform::detail {

std::int64_t RowSum(const std::string& key, bool isFloat, int intValue, float floatValue) {
  std::uint64_t hash = 14695981039346656037ull;
  auto add = [&hash](unsigned char byte) {
    hash ^= byte;
    hash *= 1099511628211ull;
  };
  for (char c : key) add(static_cast<unsigned char>(c));
  // The kind is hashed too because int 0 and float 0 have the same bits.
  add(isFloat ? kFloatKind : kIntKind);
  // All NaNs hash as one bit pattern, since NULL in the database cannot keep their differences.
  const std::uint32_t bits =
      isFloat ? std::bit_cast<std::uint32_t>(
                    std::isnan(floatValue) ? std::numeric_limits<float>::quiet_NaN() : floatValue)
              : static_cast<std::uint32_t>(intValue);
  for (int shift = 0; shift < 32; shift += 8) add(static_cast<unsigned char>(bits >> shift));
  return static_cast<std::int64_t>(hash);
}

}  // namespace roam::platform::detail
