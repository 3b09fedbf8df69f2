// The kite factory: its zone case by case (the coins are told first, then the forest), the first
// setup of a newly bought factory, an owned factory's zone that changes nothing; and the chain at
// work - each load the log truck unloads lays logs in the factory's stock and makes 100 kites, the
// kite truck takes them to the shop and each trip pays the income through the ledger and counts
// 100 kites for sale.
#include <gtest/gtest.h>

#include "FactoriesWorld.h"

namespace kf {
namespace {

struct ZoneCase {
  const char* what;
  int coins;
  bool forest;
  bool owned;
  bool notEnoughCoins, unlockForest, bought;
};

class KiteFactoryZoneTest : public test::FactoriesWorld, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(KiteFactoryZoneTest, TheZoneTellsTheCoinsFirstThenTheForest) {
  const ZoneCase& c = GetParam();
  profile().ForestPurchased = c.forest;
  profile().KiteFactoryPurchased = c.owned;
  profile().Score = c.coins;
  Build();
  EXPECT_EQ(Shown(kiteFactory->Canvas), !c.owned);
  if (!c.owned) {
    EXPECT_EQ(kiteFactory->TitleTxt->text, "Kite Factory");
    EXPECT_EQ(kiteFactory->CostTxt->text, "10k");
  }
  AddPlayer(kiteFactory->transform().position());
  Seconds(1.5);
  EXPECT_EQ(Shown(kiteFactory->NotEnoughCoins), c.notEnoughCoins);
  EXPECT_EQ(Shown(kiteFactory->UnlockForestMessage), c.unlockForest);
  EXPECT_EQ(profile().KiteFactoryPurchased, c.owned || c.bought);
  EXPECT_EQ(Balance(), c.bought ? c.coins - KiteFactoryManager::kPrice : c.coins);
  EXPECT_EQ(ledger().debited(CoinSource::Purchase), c.bought ? KiteFactoryManager::kPrice : 0);
  if (!c.bought) return;
  EXPECT_EQ(profile().UnlockedFactories, 1);
  EXPECT_EQ(profile().KiteFactoryIncom, KiteFactoryManager::kFirstIncome);
  EXPECT_EQ(profile().LogsStorageCapacty, KiteFactoryManager::kFirstStorageCapacity);
  EXPECT_EQ(kiteFactory->FactoryIncom, 50);
  EXPECT_FALSE(Shown(kiteFactory->Canvas));
  EXPECT_TRUE(kiteTruck->gameObject().activeSelf());
  for (const Ref<GameObject>& locked : kiteFactory->LockObjects) EXPECT_FALSE(Shown(locked));
}

INSTANTIATE_TEST_SUITE_P(Factories, KiteFactoryZoneTest,
                         ::testing::Values(ZoneCase{"coins_without_the_forest", 12000, false, false, false, true, false},
                                           ZoneCase{"short_without_the_forest", 9000, false, false, true, false, false},
                                           ZoneCase{"short_with_the_forest", 9999, true, false, true, false, false},
                                           ZoneCase{"exactly_the_price", 10000, true, false, false, false, true},
                                           ZoneCase{"owned_already", 50000, true, true, false, false, false}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(KiteFactoryZoneTest, LogsBecomeKitesAndEachKiteTripPaysTheIncomeThroughTheLedger) {
  OwnKiteFactory();
  profile().KiteFactoryIncom = 50;
  profile().LogsStorageCapacty = 6;
  profile().TotalCutTreesInForest = 6;
  profile().LogsGenrated = 7;  // six logs in the pile: two loads
  Build();
  ASSERT_EQ(forest->AvailableLogs, 6);
  int most = 0;
  ASSERT_TRUE(RunUntil(
      [&] {
        most = std::max(most, kiteFactory->availWoods);
        return ledger().count(CoinSource::KiteTrip) == 2;
      },
      150.0));
  EXPECT_EQ(ledger().credited(CoinSource::KiteTrip), 100);
  EXPECT_EQ(profile().AvailableKitesForSale, 200);
  EXPECT_EQ(kiteFactory->AvailableKiteForSale, 200);
  EXPECT_GE(truck->loadsTaken(), 2);
  EXPECT_EQ(most, KiteFactoryManager::kLogsPerStep) << "each unloading lays two logs in the stock";
  EXPECT_LE(kiteFactory->availWoods, kiteFactory->totalLogsCapacity);
  EXPECT_GE(kiteFactory->availWoods, 0);
  EXPECT_EQ(ledger().expectedBalance(), Balance());
}

TEST_F(KiteFactoryZoneTest, TheStockTakesTwoLogsAtATimeUpToItsCapacity) {
  OwnKiteFactory();
  profile().KiteFactoryIncom = 50;
  profile().LogsStorageCapacty = 5;
  profile().availableWoods = 9;  // more than it holds
  Build();
  EXPECT_EQ(kiteFactory->availWoods, 5);
  kiteFactory->StoreLogs();
  EXPECT_EQ(kiteFactory->availWoods, 5);
  for (int expected : {3, 1, 1}) {
    kiteFactory->SellLogs();
    EXPECT_EQ(kiteFactory->availWoods, expected);
  }
  kiteFactory->StoreLogs();
  kiteFactory->StoreLogs();
  EXPECT_EQ(kiteFactory->availWoods, 5) << "an odd capacity fills to the brim, not past it";
  EXPECT_EQ(profile().availableWoods, 5);
  int shown = 0;
  for (const Ref<GameObject>& log : kiteFactory->availableKiteObjs) shown += Shown(log) ? 1 : 0;
  EXPECT_EQ(shown, 5);
}

}  // namespace
}  // namespace kf
