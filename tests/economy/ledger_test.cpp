// The coin ledger behind the gameplay wallet: every addition and deduction booked under its
// source, coins changed outside the wallet booked as such at the end of the frame, the line the
// statistics show, and a long run of the forest and the log truck in which the balance is the
// start plus the credits less the debits at every frame and no stock or counter leaves its bounds.
#include <gtest/gtest.h>

#include "FarmWorld.h"

namespace kf {
namespace {

class LedgerTest : public test::FarmWorld {};

TEST_F(LedgerTest, BooksEachCoinOperationUnderItsSourceAndWhatChangedOutsideTheWallet) {
  profile().Score = 1000;
  Build();
  EXPECT_TRUE(ledger().open());
  EXPECT_EQ(ledger().start(), 1000);
  manager->UpdateScore(30, CoinSource::Tree);
  manager->UpdateScore(30, CoinSource::Tree);
  manager->UpdateScore(20);  // a cut kite: the default source
  manager->DeductScore(500, CoinSource::Regrow);
  manager->DeductScore(100);  // a purchase, by default
  Frames(1);
  EXPECT_EQ(ledger().credited(CoinSource::Tree), 60);
  EXPECT_EQ(ledger().count(CoinSource::Tree), 2);
  EXPECT_EQ(ledger().credited(CoinSource::Play), 20);
  EXPECT_EQ(ledger().debited(CoinSource::Regrow), 500);
  EXPECT_EQ(ledger().debited(CoinSource::Purchase), 100);
  EXPECT_EQ(ledger().credits(), 80);
  EXPECT_EQ(ledger().debits(), 600);
  EXPECT_EQ(ledger().expectedBalance(), Balance());
  ASSERT_EQ(ledger().entries().size(), 5u);
  EXPECT_EQ(ledger().entries().back().amount, -100);
  EXPECT_EQ(ledger().entries().back().balance, 480);
  EXPECT_EQ(ledger().count(CoinSource::Outside), 0);

  profile().Score += 250;  // a script granting coins
  Frames(1);
  EXPECT_EQ(ledger().credited(CoinSource::Outside), 250);
  EXPECT_TRUE(Log::Contains("CoinLedger: the balance is 730 where the wallet's book says 480"));
  EXPECT_EQ(ledger().expectedBalance(), Balance());
  EXPECT_EQ(ledger().Summary(),
            "coins 730 = start 1000 + credits 330 - debits 600; play +20 x1, tree +60 x2, purchase -100 x1, "
            "regrow -500 x1, outside +250 x1");

  // Closed with its scene's manager: the menu's coins are not the gameplay wallet's.
  world().Destroy(&manager->gameObject());
  Frames(1);
  EXPECT_FALSE(ledger().open());
  profile().Score = 5;
  Frames(1);
  EXPECT_EQ(ledger().count(CoinSource::Outside), 1);
}

// Half an hour of the forest with the manager hired and the log truck driving: the woodcutter
// fells forest after forest, the manager regrows each for 1000, the truck takes load after load.
TEST_F(LedgerTest, HalfAnHourOfTheForestAndTheTruckBalancesToTheCoinAtEveryFrame) {
  profile().ForestPurchased = true;
  profile().KiteFactoryPurchased = true;
  profile().KiteFactoryManagerUnlocked = true;
  profile().Score = 20000;
  Build();
  constexpr int kMinutes = 30;
  int tripsBefore = 0, quietMinutes = 0;
  for (int minute = 0; minute < kMinutes; ++minute) {
    for (int frame = 0; frame < 3600; ++frame) {
      Frames(1);
      ASSERT_EQ(ledger().expectedBalance(), Balance()) << "minute " << minute << " frame " << frame;
      ASSERT_GE(Balance(), 0);
      ASSERT_GE(forest->AvailableLogs, 0);
      ASSERT_LE(forest->AvailableLogs, ForestCutting::kMaxLogs);
      ASSERT_GE(profile().TotalCutTreesInForest, 0);
      ASSERT_LE(profile().TotalCutTreesInForest, ForestCutting::kTreeCount);
      ASSERT_EQ(profile().LogsGenrated, forest->AvailableLogs + 1) << "the stored counter left the pile";
    }
    quietMinutes += truck->trips() == tripsBefore ? 1 : 0;
    tripsBefore = truck->trips();
  }
  EXPECT_EQ(ledger().count(CoinSource::Outside), 0) << "coins moved outside the wallet";
  EXPECT_EQ(quietMinutes, 0) << "the truck stalled";
  EXPECT_GE(ledger().count(CoinSource::Regrow), kMinutes / 3);
  EXPECT_EQ(ledger().credited(CoinSource::Load), 60 * truck->loadsTaken());
  EXPECT_EQ(ledger().credited(CoinSource::Tree),
            30 * (20 * ledger().count(CoinSource::Regrow) + profile().TotalCutTreesInForest));
  std::printf("%s\n", ledger().Summary().c_str());
}

}  // namespace
}  // namespace kf
