// Two game hours of the whole farm left alone, every site owned and the manager hired: the ledger
// explains the balance to the coin at every check, no stock or counter leaves its bounds, and
// every vehicle keeps completing trips - none stalls.
#include <gtest/gtest.h>

#include "FactoriesWorld.h"

namespace kf {
namespace {

// Runs the farm unattended on simulated time and checks it from two sides. The profile is filled
// in before Build, and then the loop advances a minute at a time, comparing the ledger, stocks and
// counters with their limits. Trip counters are compared over longer windows, because a route may
// need more than a minute per trip. Totals by coin source are checked once at the end.
class FactoriesSoakTest : public test::FactoriesWorld {};

TEST_F(FactoriesSoakTest, TwoIdleHoursBalanceToTheCoinAndNoRouteStalls) {
  OwnKiteFactory();
  profile().KiteFactoryUpgrades = FactoriesManagerUI::kUpgradeCount;
  profile().KiteFactoryIncom = 100;
  profile().LogsStorageCapacty = 6;
  profile().LogDeliveryCapacty = 5;
  profile().KiteFactoryManagerUnlocked = true;
  OwnHayFactory(2);
  // With no coins at the start, the manager's regrows have to be paid out of what the farm earns.
  profile().Score = 0;
  Build();
  struct Counts {
    int logTrips, kiteTrips, hayTrips, laps, tours;
  };
  // Reads the vehicles at call time, so the first call has to come after Build.
  auto counts = [&] {
    return Counts{truck->trips(), kiteTruck->trips(), hayFarm.hayTruck->trips(), hayFarm.combine->laps(),
                  hayFarm.tractor->deliveries()};
  };
  constexpr int kWindowMinutes = 10;
  Counts last = counts();
  for (int minute = 1; minute <= 120; ++minute) {
    Seconds(60.0);
    // ASSERT ends the run at the first bad minute; a breach that recovers between two checks goes
    // unseen.
    ASSERT_EQ(ledger().expectedBalance(), Balance()) << "minute " << minute;
    ASSERT_EQ(ledger().count(CoinSource::Outside), 0) << "minute " << minute;
    ASSERT_GE(Balance(), 0);
    ASSERT_GE(forest->AvailableLogs, 0);
    ASSERT_LE(forest->AvailableLogs, ForestCutting::kMaxLogs);
    ASSERT_GE(kiteFactory->availWoods, 0);
    ASSERT_LE(kiteFactory->availWoods, kiteFactory->totalLogsCapacity);
    ASSERT_GE(hayFactory->availHay, 0);
    ASSERT_LE(hayFactory->availHay, hayFactory->totalCapacity);
    ASSERT_EQ(profile().availableHay, hayFactory->availHay);
    ASSERT_GE(kiteTruck->availableKites, 0);
    ASSERT_LE(kiteTruck->availableKites, 10 * KitesDeliveryVehicle::kCapacity) << "kites pile up at the factory";
    ASSERT_GE(profile().TotalCutTreesInForest, 0);
    ASSERT_LE(profile().TotalCutTreesInForest, ForestCutting::kTreeCount);
    // Twelve windows in all: minute 10 is compared with the start, minute 20 with minute 10.
    if (minute % kWindowMinutes != 0) continue;
    const Counts now = counts();
    EXPECT_GT(now.logTrips, last.logTrips) << "the log truck stalled by minute " << minute;
    EXPECT_GT(now.kiteTrips, last.kiteTrips) << "the kite truck stalled by minute " << minute;
    EXPECT_GT(now.hayTrips, last.hayTrips) << "the hay truck stalled by minute " << minute;
    EXPECT_GT(now.laps, last.laps) << "the combine stalled by minute " << minute;
    EXPECT_GT(now.tours, last.tours) << "the tractor stalled by minute " << minute;
    // Moving the baseline makes each window demand new trips, so early ones can't hide a later
    // stall.
    last = now;
  }
  // Holds only if every trip paid the same: 3 trips must have credited exactly 2100.
  EXPECT_EQ(ledger().credited(CoinSource::KiteTrip), 700LL * ledger().count(CoinSource::KiteTrip));
  EXPECT_EQ(ledger().credited(CoinSource::HaySale),
            static_cast<int64_t>(values.hayFactory.topIncome) * ledger().count(CoinSource::HaySale));
  EXPECT_GT(ledger().debited(CoinSource::Regrow), 0) << "the manager never regrew the forest";
  EXPECT_EQ(profile().AvailableKitesForSale, ledger().count(CoinSource::KiteTrip) * 100);
}

}  // namespace
}  // namespace kf
