// The hay factory: bought and upgraded twice at its zone, the sign gone for 20 seconds after each
// purchase and for good after the second upgrade, whose income is worth more than the first's and
// counts at once; the store's bounds (never below empty, never past the capacity, nothing stored
// or sold for a factory not owned); and the field at work - the combine's laps cut and regrow the
// crops, the tractor brings their hay in, the hay truck sells it, all at the profile's speed.
#include <gtest/gtest.h>

#include "FactoriesWorld.h"
#include "economy/TowScript.h"
#include "engine/scene/MathUtil.h"

namespace kf {
namespace {

class HayFactoryTest : public test::FactoriesWorld {
 protected:
  /// Stands the player in the zone until the ring filled and the attempt ran.
  void StandInZone() {
    if (!player) player = AddPlayer(hayFactory->transform().position());
    player->transform().SetPosition(hayFactory->transform().position());
    Seconds(1.3);
  }
  void LeaveZone() {
    player->transform().SetPosition(hayFactory->transform().position() + glm::vec3(0.0f, 0.0f, 20.0f));
    Seconds(0.2);
  }
  GameObject* player = nullptr;
};

TEST_F(HayFactoryTest, BoughtAndUpgradedTwiceAtTheZoneEachUpgradeWorthMoreAndTheSignGoneForGood) {
  profile().Score = 10000;
  Build();
  EXPECT_EQ(hayFactory->TitleTxt->text, "Hay Factory 1");
  EXPECT_EQ(hayFactory->CostTxt->text, "10k");
  EXPECT_FALSE(hayFarm.combine->gameObject().activeSelf()) << "the vehicles wait for the factory";
  StandInZone();
  ASSERT_TRUE(profile().HayFactory1Purchased);
  EXPECT_EQ(Balance(), 0);
  EXPECT_EQ(profile().UnlockedFactories, 1);
  EXPECT_EQ(ledger().debited(CoinSource::Purchase), 10000);
  EXPECT_EQ(hayFactory->FactoryIncom, 100);
  EXPECT_FALSE(Shown(hayFactory->Canvas));
  EXPECT_TRUE(hayFarm.combine->gameObject().activeSelf());
  EXPECT_TRUE(hayFarm.hayTruck->gameObject().activeSelf());

  // The zone is off for the 20 seconds the sign is away: coins enough change nothing.
  manager->UpdateScore(5000);
  Seconds(HayFactoryManager::kSignReturnSeconds - 1.5);
  EXPECT_EQ(profile().F1UpgradeTurn, 0);
  EXPECT_FALSE(Shown(hayFactory->Canvas));
  LeaveZone();
  Seconds(1.5);
  ASSERT_TRUE(Shown(hayFactory->Canvas));
  EXPECT_EQ(hayFactory->TitleTxt->text, "Upgrade");
  EXPECT_EQ(hayFactory->CostTxt->text, "5k");
  EXPECT_EQ(hayFactory->image->fillAmount, 0.0f);

  StandInZone();
  ASSERT_EQ(profile().F1UpgradeTurn, 1);
  EXPECT_EQ(hayFactory->FactoryIncom, 200);
  LeaveZone();
  Seconds(HayFactoryManager::kSignReturnSeconds);
  EXPECT_EQ(hayFactory->CostTxt->text, "10k");
  const int before = Balance();
  StandInZone();
  EXPECT_TRUE(Shown(hayFactory->NotEnoughCoins)) << "short of the second upgrade";
  EXPECT_EQ(Balance(), before);
  LeaveZone();
  EXPECT_FALSE(Shown(hayFactory->NotEnoughCoins));
  manager->UpdateScore(10000);
  StandInZone();
  ASSERT_EQ(profile().F1UpgradeTurn, 2);
  EXPECT_EQ(ledger().debited(CoinSource::Upgrade), 15000);
  EXPECT_EQ(hayFactory->FactoryIncom, values.hayFactory.topIncome) << "the second upgrade counts at once";
  EXPECT_GT(hayFactory->FactoryIncom, HayFactoryManager::kLevelOneIncome);
  LeaveZone();
  Seconds(HayFactoryManager::kSignReturnSeconds + 5.0);
  EXPECT_FALSE(Shown(hayFactory->Canvas));

  // A new scene start: no sign, no zone, the top income.
  Build();
  EXPECT_FALSE(Shown(hayFactory->Canvas));
  EXPECT_EQ(hayFactory->FactoryIncom, values.hayFactory.topIncome);
  const int balance = Balance();
  player = nullptr;
  StandInZone();
  EXPECT_EQ(Balance(), balance);
  EXPECT_EQ(hayFactory->image->fillAmount, 0.0f) << "the zone is off";
}

TEST_F(HayFactoryTest, TheStoreNeverGoesBelowEmptyOrPastItsCapacity) {
  OwnHayFactory();
  profile().availableHay = 7;
  Build();
  const int capacity = hayFactory->totalCapacity;
  ASSERT_EQ(capacity, values.hayFactory.capacity);
  hayFactory->StoreHay();
  EXPECT_EQ(hayFactory->availHay, 9);
  hayFactory->StoreHay();
  EXPECT_EQ(hayFactory->availHay, capacity) << "an odd store fills to its capacity, not past it";
  hayFactory->StoreHay();
  EXPECT_EQ(hayFactory->availHay, capacity);
  EXPECT_EQ(profile().availableHay, capacity);
  EXPECT_EQ(ShownHay(), capacity);

  hayFactory->availHay = 1;
  for (int quantity : {2, 0, -2}) hayFactory->SellHay(quantity);
  EXPECT_EQ(hayFactory->availHay, 1) << "no part loads, no negative ones";
  EXPECT_EQ(ledger().count(CoinSource::HaySale), 0);
  hayFactory->availHay = 2;
  hayFactory->SellHay(2);
  EXPECT_EQ(hayFactory->availHay, 0);
  EXPECT_EQ(profile().availableHay, 0);
  EXPECT_EQ(ledger().credited(CoinSource::HaySale), 100) << "one load, one income";
  hayFactory->SellHay(2);
  EXPECT_EQ(hayFactory->availHay, 0);
  EXPECT_EQ(ledger().count(CoinSource::HaySale), 1);
  EXPECT_EQ(ShownHay(), 0);

  // A stored count out of bounds reads as the nearest bound.
  for (const auto& [stored, read] : {std::pair{-4, 0}, std::pair{40, capacity}}) {
    profile().availableHay = stored;
    Build();
    EXPECT_EQ(hayFactory->availHay, read) << stored;
    EXPECT_EQ(ShownHay(), read) << stored;
  }
}

TEST_F(HayFactoryTest, AFactoryNotOwnedStoresAndSellsNothing) {
  profile().availableHay = 6;
  Build();
  hayFactory->availHay = 6;
  hayFactory->StoreHay();
  hayFactory->SellHay(2);
  EXPECT_EQ(hayFactory->availHay, 6);
  EXPECT_EQ(profile().availableHay, 6);
  EXPECT_EQ(ledger().count(CoinSource::HaySale), 0);
  EXPECT_EQ(Balance(), 0);
}

// The whole field: lap after lap the combine cuts the patches on its run, they grow back at its
// home, the tractor brings their hay in and the hay truck sells it - and nothing leaves its bounds.
TEST_F(HayFactoryTest, TheCombinesLapsBringHayThatTheTruckSellsAtTheFactorysIncome) {
  OwnHayFactory();
  Build();
  HarvestingVehicle* combine = hayFarm.combine;
  HayLoadingTractor* tractor = hayFarm.tractor;
  ASSERT_FALSE(combine->CropsToCut.empty());
  EXPECT_EQ(combine->speed, HarvestingVehicle::kDefaultSpeed);
  bool cut = false;
  ASSERT_TRUE(RunUntil(
      [&] {
        for (const Ref<GameObject>& crop : combine->CropsToCut) cut = cut || !crop->GetComponent<hayController>()->standing();
        return combine->laps() == 3;
      },
      120.0));
  EXPECT_TRUE(cut) << "no crop was ever cut";
  ASSERT_TRUE(RunUntil([&] { return !tractor->touring(); }, 30.0));
  Seconds(12.0);  // the truck's last trip
  // The first tour and one for each lap; each load sold for 100.
  EXPECT_EQ(tractor->deliveries(), 4);
  EXPECT_EQ(ledger().count(CoinSource::HaySale), 4);
  EXPECT_EQ(ledger().credited(CoinSource::HaySale), 400);
  EXPECT_EQ(hayFactory->availHay, 0);
  EXPECT_EQ(ledger().expectedBalance(), Balance());
  EXPECT_GE(hayFarm.hayTruck->trips(), 4);
}

TEST_F(HayFactoryTest, ALapThatCutNothingSendsNoTractor) {
  OwnHayFactory();
  Build();
  HayLoadingTractor* tractor = hayFarm.tractor;
  ASSERT_TRUE(RunUntil([&] { return tractor->deliveries() == 1 && !tractor->touring(); }, 60.0));
  hayFarm.combine->CropsToCut.clear();  // nothing grows back at its home
  const int laps = hayFarm.combine->laps();
  ASSERT_TRUE(RunUntil([&] { return hayFarm.combine->laps() == laps + 2; }, 90.0));
  EXPECT_EQ(tractor->deliveries(), 1);
  EXPECT_FALSE(tractor->touring());
}

TEST_F(HayFactoryTest, TheVehiclesDriveAtTheProfilesSpeedTheTractorsRoadLegsAtTwice) {
  OwnHayFactory();
  for (const auto& [stored, speed] : {std::pair{0, 2.0f}, std::pair{3, 3.0f}, std::pair{6, 6.0f}}) {
    profile().HarvestingVehicleSpeed = stored;
    Build();
    HarvestingVehicle* combine = hayFarm.combine;
    // Over the leg to waypoint 1, after its stop at home, the combine covers speed x time.
    ASSERT_TRUE(RunUntil([&] { return combine->currentWaypointIndex == 1; }, 10.0));
    ASSERT_TRUE(RunUntil([&] { return !ApproximatelyEqual(combine->transform().position(), combine->waypoints[0]); }, 10.0));
    const glm::vec3 from = combine->transform().position();
    Seconds(1.0);
    EXPECT_NEAR(glm::distance(combine->transform().position(), from), speed, 0.1f) << "stored " << stored;
    EXPECT_EQ(combine->speed, speed);
    // The tractor on its way to the factory.
    HayLoadingTractor* tractor = hayFarm.tractor;
    ASSERT_TRUE(RunUntil([&] { return tractor->HayLoad[0]->activeSelf(); }, 60.0));
    Frames(2);
    const glm::vec3 start = tractor->transform().position();
    Frames(30);
    EXPECT_NEAR(glm::distance(tractor->transform().position(), start), speed, 0.1f) << "stored " << stored;
  }
}

TEST_F(HayFactoryTest, TheTrailerHangsOnTheHitchAndFollowsTheTractorRoundACorner) {
  OwnHayFactory();
  Build();
  HayLoadingTractor* tractor = hayFarm.tractor;
  Transform& trailer = hayFarm.trailer->transform();
  Transform* hitch = tractor->transform().Find("TowPoint");
  ASSERT_NE(hitch, nullptr);
  float farthest = 0.0f;
  auto follow = [&] {
    farthest = std::max(farthest, glm::distance(trailer.position(), hitch->position()));
    return tractor->HayLoad[0]->activeSelf();
  };
  // The loading tour turns at each waypoint; then the way to the factory is straight.
  ASSERT_TRUE(RunUntil(follow, 60.0));
  float swing = 0.0f;
  for (int frame = 0; frame < 150; ++frame) {
    Frames(1);
    follow();
    swing = std::max(swing, Angle(trailer.forward(), hitch->forward()));
  }
  EXPECT_GT(swing, 30.0f) << "the corner toward the factory did not swing the trailer";
  EXPECT_LT(farthest, 2.0f);
  EXPECT_LT(glm::distance(trailer.position(), hitch->position()), 0.5f);
  // Back within the tolerance it keeps (dot product above 0.9, about 26 degrees).
  EXPECT_LT(Angle(trailer.forward(), hitch->forward()), 26.0f);
}

}  // namespace
}  // namespace kf
