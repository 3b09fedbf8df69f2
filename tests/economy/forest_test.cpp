// The forest once owned: the woodcutter fells the trees in order, each for 30 coins booked as a
// tree in the coin ledger and a log on the pile; the pile a scene start shows is the one the
// stored counter stands for (no free log); the pile's cap and the truck's loads; and the regrow,
// by hand and by the hired manager, including a manager short of coins at the twentieth tree.
#include <gtest/gtest.h>

#include "FarmWorld.h"
#include "engine/animation/Animator.h"

namespace kf {
namespace {

class ForestTest : public test::FarmWorld {};

TEST_F(ForestTest, TheWoodcutterFellsTreeAfterTreeForThirtyCoinsAndALogEach) {
  profile().ForestPurchased = true;
  profile().Score = 100;
  Build();
  ASSERT_NE(woodcutter(), nullptr);
  EXPECT_EQ(StandingTrees(), ForestCutting::kTreeCount);
  Seconds(3.0);
  EXPECT_EQ(profile().TotalCutTreesInForest, 0) << "a tree takes its three seconds of felling";

  ASSERT_TRUE(RunUntil([&] { return profile().TotalCutTreesInForest == 3; }, 30.0));
  EXPECT_EQ(Balance(), 100 + 3 * EmployeeMovement::kTreeCoins);
  EXPECT_EQ(ledger().credited(CoinSource::Tree), 90);
  EXPECT_EQ(ledger().count(CoinSource::Tree), 3);
  EXPECT_EQ(ledger().expectedBalance(), Balance());
  EXPECT_EQ(StandingTrees(), ForestCutting::kTreeCount - 3);
  for (int i = 0; i < 3; ++i) {
    GameObject* tree = forest->treeLocations[static_cast<size_t>(i)].get();
    EXPECT_FALSE(tree->GetComponent<BoxCollider>()->enabled()) << "tree " << i;
    EXPECT_TRUE(tree->transform().GetChild(0)->gameObject().activeSelf()) << "tree " << i << " shows no stump";
    EXPECT_TRUE(tree->GetComponent<Animator>()->GetCurrentState().IsName("TreeCutAnim"))
        << "the axe never struck tree " << i;
  }
  // Without the kite factory the truck stays home and the pile keeps every log.
  EXPECT_EQ(forest->AvailableLogs, 3);
  EXPECT_EQ(ShownLogs(), 3);
  EXPECT_EQ(profile().LogsGenrated, 4);
  EXPECT_FALSE(truck->running());
}

struct PileCase {
  int stored;       // LogsGenrated in the save
  int shown;        // the pile a scene start shows
  int storedAfter;  // LogsGenrated after the start
};

class PileTest : public test::FarmWorld, public ::testing::WithParamInterface<PileCase> {};

TEST_P(PileTest, EachSceneStartShowsThePileTheCounterStandsForAndAddsNoLog) {
  const PileCase& c = GetParam();
  profile().ForestPurchased = true;
  profile().TotalCutTreesInForest = 5;
  profile().LogsGenrated = c.stored;
  for (int start = 0; start < 3; ++start) {
    Build();
    EXPECT_EQ(forest->AvailableLogs, c.shown) << "start " << start;
    EXPECT_EQ(ShownLogs(), c.shown) << "start " << start;
    EXPECT_EQ(profile().LogsGenrated, c.storedAfter) << "start " << start;
  }
}

INSTANTIATE_TEST_SUITE_P(Forest, PileTest,
                         ::testing::Values(PileCase{0, 0, 1}, PileCase{1, 0, 1}, PileCase{8, 7, 8}, PileCase{21, 20, 21},
                                           PileCase{30, 20, 30}));

TEST_F(ForestTest, AFullPileTakesNoMoreLogsAndALoadNeedsThePileToHoldIt) {
  profile().ForestPurchased = true;
  profile().TotalCutTreesInForest = 5;
  profile().LogsGenrated = 21;
  profile().Score = 0;
  Build();
  ASSERT_EQ(forest->AvailableLogs, 20);
  ASSERT_TRUE(RunUntil([&] { return profile().TotalCutTreesInForest == 6; }, 30.0));
  EXPECT_EQ(Balance(), 30) << "a tree pays its coins on a full pile";
  EXPECT_EQ(forest->AvailableLogs, 20);
  EXPECT_EQ(ShownLogs(), 20);

  profile().LogsGenrated = 8;
  Build();
  ASSERT_EQ(forest->AvailableLogs, 7);
  forest->SellLogs(3);
  EXPECT_EQ(forest->AvailableLogs, 4);
  EXPECT_EQ(ShownLogs(), 4);
  EXPECT_EQ(profile().LogsGenrated, 5);
  EXPECT_EQ(Balance(), 30 + ForestCutting::kLoadCoins);
  EXPECT_EQ(ledger().credited(CoinSource::Load), ForestCutting::kLoadCoins);
  for (int refused : {5, 0, -2}) {
    forest->SellLogs(refused);
    EXPECT_EQ(forest->AvailableLogs, 4) << "a load of " << refused;
  }
  EXPECT_EQ(ledger().count(CoinSource::Load), 1);
}

struct RegrowCase {
  const char* what;
  bool manager;
  int coins;
  int felled;     // trees down at the scene start
  bool button;    // the regrow button is pressed at once
  bool regrown;   // regrown within two seconds
  bool cashMenu;  // the not-enough-coins message shows
};

class RegrowTest : public test::FarmWorld, public ::testing::WithParamInterface<RegrowCase> {};

TEST_P(RegrowTest, Regrow) {
  const RegrowCase& c = GetParam();
  profile().ForestPurchased = true;
  profile().KiteFactoryManagerUnlocked = c.manager;
  profile().TotalCutTreesInForest = c.felled;
  profile().Score = c.coins;
  Build();
  if (c.button) forest->ReGrowTree();
  Seconds(2.0);
  const int price = c.manager ? ForestCutting::kManagedRegrowCost : ForestCutting::kRegrowCost;
  EXPECT_EQ(ledger().debited(CoinSource::Regrow), c.regrown ? price : 0);
  EXPECT_EQ(Balance(), c.regrown ? c.coins - price : c.coins);
  EXPECT_EQ(Shown(manager->NotEnoughCashMenu), c.cashMenu);
  const bool waiting = c.felled == ForestCutting::kTreeCount && !c.regrown;
  for (const Ref<GameObject>& indicator : forest->ReGrowTreeIndicators) EXPECT_EQ(Shown(indicator), waiting);
  if (waiting) {
    EXPECT_EQ(forest->RegrowCostTxt->text, ForestCutting::CostShow(price));
  }
  if (!c.regrown) {
    EXPECT_EQ(profile().TotalCutTreesInForest, c.felled);
    return;
  }
  EXPECT_EQ(StandingTrees(), ForestCutting::kTreeCount);
  // The woodcutter is back at work from the first tree.
  ASSERT_TRUE(RunUntil([&] { return profile().TotalCutTreesInForest == 1; }, 20.0));
  EXPECT_FALSE(forest->treeLocations[0]->GetComponent<MeshRenderer>()->enabled());
}

INSTANTIATE_TEST_SUITE_P(
    Forest, RegrowTest,
    ::testing::Values(RegrowCase{"by_hand_for_500", false, 500, 20, true, true, false},
                      RegrowCase{"by_hand_one_coin_short", false, 499, 20, true, false, true},
                      RegrowCase{"by_hand_while_trees_stand", false, 5000, 12, true, false, false},
                      RegrowCase{"waiting_without_the_manager", false, 5000, 20, false, false, false},
                      RegrowCase{"manager_at_the_scene_start", true, 1000, 20, false, true, false},
                      RegrowCase{"manager_short_of_coins", true, 999, 20, false, false, false},
                      RegrowCase{"button_with_the_manager_short", true, 999, 20, true, false, true}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(ForestTest, NotOwnedThereIsNothingToRegrow) {
  profile().TotalCutTreesInForest = 20;
  profile().Score = 5000;
  Build();
  forest->ReGrowTree();
  Seconds(1.0);
  EXPECT_EQ(Balance(), 5000);
  EXPECT_EQ(forest->woodcutter(), nullptr);
  EXPECT_FALSE(Shown(manager->NotEnoughCashMenu));
}

// The stuck forest: with the manager hired, the twentieth tree down and too few coins, nothing
// else may ever call for the regrow (the truck is idle here); the forest keeps trying and
// regrows as soon as the coins are there.
TEST_F(ForestTest, TheHiredManagerRegrowsAtTheTwentiethTreeAndKeepsTryingWhenShort) {
  profile().ForestPurchased = true;
  profile().KiteFactoryManagerUnlocked = true;
  profile().TotalCutTreesInForest = 19;
  profile().Score = 1500;
  Build();
  ASSERT_TRUE(RunUntil([&] { return ledger().count(CoinSource::Tree) == 1; }, 30.0));
  EXPECT_EQ(ledger().debited(CoinSource::Regrow), 1000) << "regrown at once after the twentieth tree";
  EXPECT_EQ(profile().TotalCutTreesInForest, 0);
  ASSERT_TRUE(RunUntil([&] { return profile().TotalCutTreesInForest == 1; }, 20.0)) << "the woodcutter did not go on";

  profile().TotalCutTreesInForest = 19;
  profile().Score = 400;
  Build();
  ASSERT_TRUE(RunUntil([&] { return profile().TotalCutTreesInForest == 20; }, 30.0));
  Seconds(5.0);
  EXPECT_EQ(profile().TotalCutTreesInForest, 20) << "regrown without the coins";
  EXPECT_TRUE(Shown(forest->ReGrowTreeIndicators[0]));
  manager->UpdateScore(1000);
  Seconds(ForestCutting::kRegrowRetrySeconds + 0.1);
  EXPECT_EQ(profile().TotalCutTreesInForest, 0) << "the forest stayed stuck";
  EXPECT_EQ(Balance(), 400 + 30 + 1000 - 1000);
  EXPECT_FALSE(Shown(forest->ReGrowTreeIndicators[0]));
}

// The felling of the twentieth tree leaves the woodcutter's felling flag set; the regrow must
// clear it, or he stands at the gate for good.
TEST_F(ForestTest, ARegrowByHandAfterTheTwentiethTreeSendsTheWoodcutterBackToWork) {
  profile().ForestPurchased = true;
  profile().TotalCutTreesInForest = 19;
  profile().Score = 470;
  Build();
  ASSERT_TRUE(RunUntil([&] { return woodcutter()->allTreesCut(); }, 30.0));
  EXPECT_EQ(profile().TotalCutTreesInForest, 20);
  EXPECT_TRUE(Shown(forest->ReGrowTreeIndicators[1]));
  forest->ReGrowTree();
  EXPECT_EQ(Balance(), 0);
  EXPECT_FALSE(woodcutter()->allTreesCut());
  EXPECT_FALSE(woodcutter()->cutting());
  ASSERT_TRUE(RunUntil([&] { return profile().TotalCutTreesInForest == 1; }, 20.0)) << "the woodcutter stayed put";
}

TEST_F(ForestTest, TheIndicationViewShowsTheForestForThreeSecondsThenThePanel) {
  Build();
  GameObject* view = forest->IndicationCam.get();
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->activeSelf());
  forest->IndicationCamOn();
  Frames(1);
  EXPECT_TRUE(view->activeSelf());
  EXPECT_FALSE(playerCamera->activeSelf());
  EXPECT_EQ(Camera::Main(world()), view->GetComponent<Camera>());
  Seconds(2.9);
  EXPECT_TRUE(view->activeSelf());
  Seconds(0.2);
  EXPECT_FALSE(view->activeSelf());
  EXPECT_TRUE(playerCamera->activeSelf());
  EXPECT_TRUE(Shown(manager->FactoriesManagerUIPanel));
}

}  // namespace
}  // namespace kf
