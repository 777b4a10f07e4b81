#include "progression/money.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/core/log.h"
#include "platform/store/store.h"

namespace roam {
namespace {

TEST(MoneyTest, EarningAndSpendingReadAndWriteTheBalanceAtOnce) {
  platform::Log log;
  auto store = platform::Store::Open(":memory:", log);
  EXPECT_EQ(Balance(*store), 0);
  EarnMoney(*store, 1000);
  EarnMoney(*store, 2500);  // a second source in the same frame is not lost
  EXPECT_EQ(store->GetInt("TotalMoney"), 3500);
  EXPECT_TRUE(SpendMoney(*store, 3000));
  EXPECT_EQ(Balance(*store), 500);
  // A spend the balance cannot cover, or a negative one, changes nothing.
  EXPECT_FALSE(SpendMoney(*store, 501));
  EXPECT_FALSE(SpendMoney(*store, -100));
  EXPECT_EQ(Balance(*store), 500);
  EXPECT_TRUE(SpendMoney(*store, 500));
  EXPECT_EQ(Balance(*store), 0);
}

TEST(MoneyTest, BalanceSaturatesInsteadOfWrappingRound) {
  platform::Log log;
  auto store = platform::Store::Open(":memory:", log);
  store->SetInt("TotalMoney", std::numeric_limits<int>::max() - 10);
  EarnMoney(*store, 1000);
  EXPECT_EQ(Balance(*store), std::numeric_limits<int>::max());
}

}  // namespace
}  // namespace roam
