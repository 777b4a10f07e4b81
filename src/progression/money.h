#pragma once

namespace roam::platform {
class Store;
}  // namespace roam::platform

namespace roam {

// The player's one currency, "TotalMoney" in the store. Every earning and spending goes
// through here, each a read of the current balance and a write of the new one in one
// step, so money from two sources in the same frame is never lost.
int Balance(const platform::Store& store);
// Adds `amount` (a negative amount takes it away). The balance saturates at the ends of
// the integer range instead of wrapping round.
void EarnMoney(platform::Store& store, int amount);
// Takes `amount` when the balance covers it and says so; otherwise leaves the balance
// alone and returns false, so the balance never goes below 0 by spending.
bool SpendMoney(platform::Store& store, int amount);

}  // namespace roam
