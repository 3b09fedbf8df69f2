// The factories panel: every upgrade call as one table - the next kite factory upgrade in order
// and every refusal (out of order, bought already, past the last, a factory not owned, a price
// text that is not a plain positive integer, a vehicle upgrade owned already), each refusal
// charging nothing; the kite factory's income row by row as the upgrades are bought, right after
// each one and on the trip that follows; the regrow button's states; and the tabs of places not
// owned, which show the place instead.
#include <gtest/gtest.h>

#include "FactoriesWorld.h"

namespace kf {
namespace {

// Plain fixture for the tests that prepare their own profile. The two tables below derive separate
// fixtures from FactoriesWorld because each needs its own parameter type.
class FactoriesPanelTest : public test::FactoriesWorld {};

// Selects the call under test. Kite goes through the panel with a row number, while Tractor and
// Combine call the hay factory directly and leave the row and the price text unused.
enum class Buy { Kite, Tractor, Combine };

// One upgrade attempt and its expected outcome. The table fills it by position, so a new field
// belongs at the end with a default, or every later value in the existing cases shifts.
struct UpgradeCase {
  const char* what;
  Buy buy;
  // May lie outside the panel's rows on purpose: the table passes -1 and 7.
  int row;              // the kite factory row pressed
  int upgradesBefore;   // KiteFactoryUpgrades
  const char* price;    // the row's price text; nullptr keeps the scene's
  int coins;
  bool bought;
  // True only where the coins are short. Every other refusal must leave the not-enough message
  // hidden.
  bool cashMenu = false;
  bool kiteOwned = true;
  bool hayOwned = true;
  bool tractorOwned = false;
  int speedBefore = 0;  // HarvestingVehicleSpeed
};

class UpgradeTest : public test::FactoriesWorld, public ::testing::WithParamInterface<UpgradeCase> {};

// Makes one attempt on a prepared profile, then checks the balance, the ledger, the counters and
// the buttons together, so a refusal that still changes one of them fails.
TEST_P(UpgradeTest, OnlyTheNextUpgradeForAPlainPriceTheBalanceCovers) {
  const UpgradeCase& c = GetParam();
  // Owned in every case, so no refusal can be put down to a missing forest.
  profile().ForestPurchased = true;
  profile().KiteFactoryPurchased = c.kiteOwned;
  profile().KiteFactoryUpgrades = c.upgradesBefore;
  profile().HayFactory1Purchased = c.hayOwned;
  profile().TractorUpgrade = c.tractorOwned ? 1 : 0;
  profile().HarvestingVehicleSpeed = c.speedBefore;
  profile().Score = c.coins;
  Build();
  OpenPanel();
  int price = 0;
  switch (c.buy) {
    case Buy::Kite:
      // Written on the button after the panel is open, because the charge follows this text: with
      // "900" on the first row and 900 coins, the purchase must leave 0.
      if (c.price) PriceOf(RowButton(c.row))->text = c.price;
      // RowButton indexes the panel's rows directly, so -1 or 7 would read out of bounds. For
      // those rows the price stays 0, which does no harm because a refused case never uses it.
      if (c.row >= 0 && c.row < FactoriesManagerUI::kUpgradeCount) FactoriesManagerUI::ParsePrice(PriceOf(RowButton(c.row))->text, price);
      panel->UpgradeKiteMakingFactory(c.row);
      break;
    case Buy::Tractor:
      price = HayFactoryManager::kTractorUpgradePrice;
      hayFactory->UpgradeTractor();
      break;
    case Buy::Combine:
      price = HayFactoryManager::kCombineUpgradePrice;
      hayFactory->UpgradeCombine();
      break;
  }
  // A kite purchase moves only the upgrade count and a vehicle purchase only the speed. Splitting
  // the flag lets the checks below also prove that the other counter stayed put.
  const bool kiteBought = c.bought && c.buy == Buy::Kite;
  const bool vehicleBought = c.bought && c.buy != Buy::Kite;
  EXPECT_EQ(Balance(), c.bought ? c.coins - price : c.coins);
  EXPECT_EQ(ledger().debited(CoinSource::Upgrade), c.bought ? price : 0);
  // Compares the ledger's own account with the profile's Score, so a charge that reached only one
  // of them shows up.
  EXPECT_EQ(ledger().expectedBalance(), Balance());
  EXPECT_EQ(Shown(manager->NotEnoughCashMenu), c.cashMenu);
  EXPECT_EQ(profile().KiteFactoryUpgrades, c.upgradesBefore + (kiteBought ? 1 : 0));
  EXPECT_EQ(profile().HarvestingVehicleSpeed, c.speedBefore + (vehicleBought ? HayFactoryManager::kSpeedPerVehicleUpgrade : 0));
  if (c.buy == Buy::Tractor) {
    // The condition groups as (owned or bought) ? 1 : 0. A tractor owned beforehand therefore
    // stays at 1 when the second purchase is refused.
    EXPECT_EQ(profile().TractorUpgrade, c.tractorOwned || c.bought ? 1 : 0);
  }
  if (c.buy == Buy::Combine) {
    EXPECT_EQ(profile().CombineUpgrade, c.bought ? 1 : 0);
  }
  // Exactly the next row in order is offered, and none before the factory is owned.
  for (int row = 0; row < FactoriesManagerUI::kUpgradeCount; ++row)
    EXPECT_EQ(RowButton(row)->interactable, c.kiteOwned && row == profile().KiteFactoryUpgrades) << "row " << row;
  // Hay factory ownership plays no part here: with the factory not owned the button is still
  // expected to be interactable, and the refusal comes from UpgradeTractor itself.
  const bool tractorLeft = !(c.tractorOwned || (c.buy == Buy::Tractor && c.bought));
  EXPECT_EQ(panel->HayVehicleUpgradeBts[0]->GetComponent<Button>()->interactable, tractorLeft);
}

const char* kNoPrice = nullptr;

// Prices are pinned from both sides: 150 buys and 149 does not, likewise 1000 and 999, 1500 and
// 1499. The other refusals carry ample coins, so only the rule under test can stop them.
// 99999999999 exceeds the balance too, yet expects no cash message, which shows it is refused as a
// text and not as too expensive. The names become test names, so they must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Factories, UpgradeTest,
    ::testing::Values(
        UpgradeCase{"kite_first_for_its_price_exactly", Buy::Kite, 0, 0, kNoPrice, 150, true},
        UpgradeCase{"kite_third_after_two", Buy::Kite, 2, 2, kNoPrice, 5000, true},
        UpgradeCase{"kite_last_after_six", Buy::Kite, 6, 6, kNoPrice, 5000, true},
        UpgradeCase{"kite_ahead_of_its_turn", Buy::Kite, 3, 1, kNoPrice, 99999, false},
        UpgradeCase{"kite_bought_already", Buy::Kite, 0, 2, kNoPrice, 99999, false},
        UpgradeCase{"kite_past_the_last", Buy::Kite, 7, 7, kNoPrice, 99999, false},
        UpgradeCase{"kite_row_minus_one", Buy::Kite, -1, 0, kNoPrice, 99999, false},
        UpgradeCase{"kite_factory_not_owned", Buy::Kite, 0, 0, kNoPrice, 99999, false, false, false},
        UpgradeCase{"kite_one_coin_short", Buy::Kite, 0, 0, kNoPrice, 149, false, true},
        UpgradeCase{"kite_price_abbreviated", Buy::Kite, 0, 0, "1.5k", 99999, false},
        UpgradeCase{"kite_price_negative", Buy::Kite, 0, 0, "-150", 99999, false},
        UpgradeCase{"kite_price_with_a_plus", Buy::Kite, 0, 0, "+150", 99999, false},
        UpgradeCase{"kite_price_zero", Buy::Kite, 0, 0, "0", 99999, false},
        UpgradeCase{"kite_price_with_a_space", Buy::Kite, 0, 0, "150 ", 99999, false},
        UpgradeCase{"kite_price_past_32_bits", Buy::Kite, 0, 0, "99999999999", 99999, false},
        UpgradeCase{"kite_price_empty", Buy::Kite, 0, 0, "", 99999, false},
        UpgradeCase{"kite_price_plain_but_its_own", Buy::Kite, 0, 0, "900", 900, true},
        UpgradeCase{"tractor_for_1000_exactly", Buy::Tractor, 0, 0, kNoPrice, 1000, true},
        UpgradeCase{"tractor_999", Buy::Tractor, 0, 0, kNoPrice, 999, false, true},
        UpgradeCase{"tractor_owned_already", Buy::Tractor, 0, 0, kNoPrice, 5000, false, false, true, true, true, 3},
        UpgradeCase{"tractor_hay_factory_not_owned", Buy::Tractor, 0, 0, kNoPrice, 5000, false, false, true, false},
        UpgradeCase{"combine_after_the_tractor", Buy::Combine, 0, 0, kNoPrice, 1500, true, false, true, true, true, 3},
        UpgradeCase{"combine_1499", Buy::Combine, 0, 0, kNoPrice, 1499, false, true}),
    [](const auto& info) { return std::string(info.param.what); });

// The fault this guards: the income was computed with the count of upgrades from before the one
// just bought, and the tab kept the old figure.
TEST_F(FactoriesPanelTest, TheKiteIncomeRowByRowRightAfterEachUpgradeAndOnTheNextTrip) {
  OwnKiteFactory();
  // Enough for all seven purchases, so no step fails for lack of coins.
  profile().Score = 1000000;
  Build();
  OpenPanel();
  EXPECT_EQ(kiteFactory->FactoryIncom, 50);
  EXPECT_EQ(panel->KiteFactoryTotalIncomText->text, "Factory Incom: 50");
  struct Row {
    int base, income;
  };
  // Income is the base times the upgrades owned, counting the new one: 60 x 1 = 60, 70 x 2 = 140,
  // up to 100 x 7 = 700. The base stops rising at 100 with the fifth. Multiplying by the earlier
  // count would give 70 x 1 = 70 on the second row. The loop needs one entry here for each
  // upgrade.
  const Row rows[] = {{60, 60}, {70, 140}, {80, 240}, {90, 360}, {100, 500}, {100, 600}, {100, 700}};
  // The ledger's credit is a running total, so the expected figure accumulates too: 60, then 200,
  // then 440.
  int64_t paid = 0;
  for (int upgrade = 0; upgrade < FactoriesManagerUI::kUpgradeCount; ++upgrade) {
    const Row& row = rows[upgrade];
    panel->UpgradeKiteMakingFactory(upgrade);
    ASSERT_EQ(profile().KiteFactoryUpgrades, upgrade + 1) << "upgrade " << upgrade;
    EXPECT_EQ(profile().KiteFactoryIncom, row.base) << "upgrade " << upgrade;
    // Read straight after the purchase, without reopening the panel or rebuilding the farm, since
    // either could refresh a stale figure and hide it.
    EXPECT_EQ(kiteFactory->FactoryIncom, row.income) << "upgrade " << upgrade;
    EXPECT_EQ(panel->KiteFactoryTotalIncomText->text, "Factory Incom: " + std::to_string(row.income));
    // Called directly in place of driving the truck through its route. It credits one trip at the
    // current income and adds one trip's kites, hence the seven loads checked after the loop.
    kiteFactory->AddKites();
    paid += row.income;
    EXPECT_EQ(ledger().credited(CoinSource::KiteTrip), paid) << "the trip after upgrade " << upgrade;
  }
  EXPECT_EQ(profile().AvailableKitesForSale, 7 * KiteFactoryManager::kKitesPerTrip);
  EXPECT_EQ(panel->MakingTotalKitesText->text, "Making kite: 150");
  EXPECT_EQ(profile().LogDeliveryCapacty, 5);
  EXPECT_EQ(panel->ProcessingLogsText->text, "Processing Logs: 5");
  EXPECT_TRUE(profile().KiteFactoryManagerUnlocked);
  EXPECT_EQ(profile().UnlockedManagers, 1);
  EXPECT_TRUE(Shown(kiteFactory->KiteFactoryManagerGuy));
  EXPECT_EQ(ledger().expectedBalance(), Balance());

  // A later game keeps what the upgrades earned.
  Build();
  OpenPanel();
  // The profile's KiteFactoryIncom holds the base, 100 by now, so a fresh start has to arrive at
  // 100 x 7 again.
  EXPECT_EQ(kiteFactory->FactoryIncom, 700);
  EXPECT_EQ(panel->MakingTotalKitesText->text, "Making kite: 150");
  for (int row = 0; row < FactoriesManagerUI::kUpgradeCount; ++row) EXPECT_FALSE(RowButton(row)->interactable);
}

// No profile field is set before Build, so this pins the starting values. The income reads 0 for a
// factory not owned, against 50 for one owned without upgrades.
TEST_F(FactoriesPanelTest, ANewProfileOpensTheKiteTabWithNothingToBuy) {
  Build();
  OpenPanel();
  EXPECT_TRUE(Shown(manager->FactoriesManagerUIPanel));
  EXPECT_TRUE(Shown(panel->KiteMakingFactoryDetailsPanel));
  EXPECT_FALSE(Shown(panel->ForestDetailsPanel));
  EXPECT_FALSE(Shown(panel->HayFactoryDetailsPanel));
  EXPECT_EQ(profile().TotalKitesMaking, 100);
  EXPECT_EQ(panel->MakingTotalKitesText->text, "Making kite: 100");
  EXPECT_EQ(panel->KiteFactoryTotalIncomText->text, "Factory Incom: 0");
  for (int row = 0; row < FactoriesManagerUI::kUpgradeCount; ++row) EXPECT_FALSE(RowButton(row)->interactable);
  EXPECT_FALSE(panel->ReGrowTreesButton->interactable);
}

// The three inputs behind the regrow button (factory ownership, the hired manager, the trees
// felled) and the state and two texts they must produce.
struct RegrowButtonCase {
  const char* what;
  bool kiteOwned, manager;
  int felled;
  bool interactable;
  const char* explanation;
  const char* price;
};

class RegrowButtonTest : public test::FactoriesWorld, public ::testing::WithParamInterface<RegrowButtonCase> {};

TEST_P(RegrowButtonTest, TheForestTabSaysWhenTheTreesCanBeRegrown) {
  const RegrowButtonCase& c = GetParam();
  profile().ForestPurchased = true;
  profile().KiteFactoryPurchased = c.kiteOwned;
  profile().KiteFactoryManagerUnlocked = c.manager;
  profile().TotalCutTreesInForest = c.felled;
  profile().Score = 100;  // too few for the hired manager's regrow
  Build();
  OpenPanel();
  // The panel opens on the kite tab, so the forest tab has to be pressed before its details can be
  // checked.
  panel->ForesstButtonPress();
  ASSERT_TRUE(Shown(panel->ForestDetailsPanel));
  EXPECT_FALSE(Shown(panel->KiteMakingFactoryDetailsPanel));
  Button* button = panel->ReGrowTreesButton.get();
  EXPECT_EQ(button->interactable, c.interactable);
  // The explanation is a child of the button's parent, while the price is a child of the button
  // itself. Both are found by child index, so reordering the scene's children breaks these
  // lookups.
  Transform* box = button->transform().parent();
  EXPECT_EQ(box->GetChild(FactoriesManagerUI::kRegrowExplanationChild)->gameObject().GetComponent<Text>()->text,
            c.explanation);
  EXPECT_EQ(button->transform().GetChild(FactoriesManagerUI::kRegrowPriceChild)->gameObject().GetComponent<Text>()->text,
            c.price);
}

// Each refusing row differs from "all_trees_down" in a single input: the factory, the felled count
// (12 of 20) or the manager. The manager row also shows the higher price of 1000.
INSTANTIATE_TEST_SUITE_P(
    Factories, RegrowButtonTest,
    ::testing::Values(
        RegrowButtonCase{"kite_factory_not_owned", false, false, 20, false, "Unlock Kite Factory to sell Storage logs first", "500"},
        RegrowButtonCase{"all_trees_down", true, false, 20, true, "All the trees are down: plant them again", "500"},
        RegrowButtonCase{"trees_standing", true, false, 12, false, "Regrow once all 20 trees are down", "500"},
        RegrowButtonCase{"manager_hired", true, true, 20, false, "Trees regrowing now managed by Factory Manager", "1000"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(FactoriesPanelTest, TheRegrowButtonRegrowsForItsPriceAndThenWaitsForTheNextTwentyTrees) {
  OwnKiteFactory();
  profile().TotalCutTreesInForest = 20;
  // One coin below the regrow price, so the first click must be refused and the single coin added
  // later must be just enough.
  profile().Score = 499;
  Build();
  OpenPanel();
  panel->ForesstButtonPress();
  ASSERT_TRUE(panel->ReGrowTreesButton->interactable);
  // Click returns true even though the regrow is refused: it reports that the press was delivered,
  // not that anything was bought.
  ASSERT_TRUE(panel->ReGrowTreesButton->Click());
  EXPECT_TRUE(Shown(manager->NotEnoughCashMenu));
  EXPECT_EQ(profile().TotalCutTreesInForest, 20);
  manager->NotEnoughCashMenu->SetActive(false);
  manager->UpdateScore(1);
  ASSERT_TRUE(panel->ReGrowTreesButton->Click());
  EXPECT_EQ(profile().TotalCutTreesInForest, 0);
  EXPECT_EQ(Balance(), 0);
  EXPECT_EQ(ledger().debited(CoinSource::Regrow), ForestCutting::kRegrowCost);
  // The felled count is back at 0, so the button must switch off at once, without the tab being
  // opened again.
  EXPECT_FALSE(panel->ReGrowTreesButton->interactable);
}

TEST_F(FactoriesPanelTest, TheTabOfAPlaceNotOwnedShowsThePlaceForThreeSecondsThenThePanel) {
  Build();
  // Both places are visited in one running scene, so the second pass also depends on the first
  // having put its view away and brought the panel back.
  for (bool hay : {false, true}) {
    OpenPanel();
    GameObject* view = hay ? hayFactory->IndicationCam.get() : forest->IndicationCam.get();
    if (hay)
      panel->HayFactoryButtonPress();
    else
      panel->ForesstButtonPress();
    Frames(1);
    EXPECT_FALSE(Shown(manager->FactoriesManagerUIPanel)) << (hay ? "hay" : "forest");
    EXPECT_FALSE(Shown(hay ? panel->HayFactoryDetailsPanel : panel->ForestDetailsPanel));
    EXPECT_TRUE(view->activeSelf());
    // Just past the three seconds the view lasts, leaving a small margin for frame steps.
    Seconds(3.1);
    EXPECT_FALSE(view->activeSelf());
    EXPECT_TRUE(Shown(manager->FactoriesManagerUIPanel));
    EXPECT_TRUE(Shown(panel->KiteMakingFactoryDetailsPanel)) << "the panel opens on the kite tab";
  }
}

TEST_F(FactoriesPanelTest, TheHayTabShowsTheFactorysFigures) {
  OwnHayFactory(1);
  Build();
  OpenPanel();
  panel->HayFactoryButtonPress();
  ASSERT_TRUE(Shown(panel->HayFactoryDetailsPanel));
  EXPECT_EQ(panel->HayFactoryIncomeText->text, "FactoryIncome: 200");
  // The expected capacity comes from the scene's values and follows them if they are tuned,
  // whereas the income of 200 at level 1 is fixed here.
  EXPECT_EQ(panel->HayDeliveryCapacityText->text, "Delivery Capacity: " + std::to_string(values.hayFactory.capacity));
  EXPECT_EQ(panel->ProcessingHayText->text, "Processing hay: " + std::to_string(values.hayFactory.capacity));
}

}  // namespace
}  // namespace kf
