/*
 * Reads and changes the player's balance, which lives in the store alone, with no copy kept here.
 */
#include "progression/money.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/store/store.h"

namespace roam {

namespace {

const std::string kMoneyKey = "TotalMoney";

}  // namespace

int Balance(const platform::Store& store) {
  return store.GetInt(kMoneyKey);
}

void EarnMoney(platform::Store& store, int amount) {
  // Summed in 64 bits so the clamp sees the true value: 2147483000 + 1000 is stored as 2147483647.
  const std::int64_t sum = std::int64_t{Balance(store)} + amount;
  store.SetInt(kMoneyKey,
               static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(),
                                                         std::numeric_limits<int>::max())));
}

bool SpendMoney(platform::Store& store, int amount) {
  // A negative amount is refused because subtracting it would add money.
  if (amount < 0 || Balance(store) < amount) return false;
  store.SetInt(kMoneyKey, Balance(store) - amount);
  return true;
}

}  // namespace roam
