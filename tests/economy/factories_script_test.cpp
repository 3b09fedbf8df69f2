// The farm's chain as a player meets it, in the real game run headless by a script from a new
// profile with coins the script grants: the forest bought, its first tree paid; the kite factory
// refused without the coins, then without the forest, then bought; the log truck's loads become
// kites the kite truck delivers, each trip paid through the ledger; the first upgrade bought by
// tapping the panel; the hay factory bought and upgraded twice, and its hay sold.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "ProcessSupport.h"
#include "TestSupport.h"

namespace kf {
namespace {

/// The amount and count a source shows on the ledger line ("kite trip +150 x3").
bool LedgerFigures(const std::string& output, const std::string& source, long& amount, long& count) {
  std::smatch match;
  if (!std::regex_search(output, match, std::regex(source + " \\+(\\d+) x(\\d+)"))) return false;
  amount = std::stol(match[1]);
  count = std::stol(match[2]);
  return true;
}

TEST(FactoriesScriptTest, FromTheForestToKitesPaidAndHaySold) {
  test::TempDir dir;
  const std::string script = dir.file("farm.script");
  std::ofstream(script) << "set profile Login 1\n"
                           "wait 6.1\n"
                           "set profile TutotialCompleted 1\n"
                           "set profile Score 9000\n"
                           "press PlayFreeModeGame\n"
                           "wait 1\n"
                           "expect text KiteFactoryManager.TitleTxt \"Kite Factory\"\n"
                           "teleport KiteFactoryManager\n"
                           "wait 1.5\n"
                           "expect active KiteFactoryManager.NotEnoughCoins\n"
                           "set profile Score 15000\n"
                           "wait 0.2\n"
                           "expect active KiteFactoryManager.UnlockForestMessage\n"
                           "expect profile KiteFactoryPurchased false\n"
                           "teleport ForestCutting\n"
                           "wait 1.5\n"
                           "expect profile ForestPurchased true\n"
                           "wait 6\n"
                           "expect profile TotalCutTreesInForest 1\n"
                           "teleport KiteFactoryManager\n"
                           "wait 1.5\n"
                           "expect profile KiteFactoryPurchased true\n"
                           "expect profile KiteFactoryIncom 50\n"
                           "expect inactive KiteFactoryManager.Canvas\n"
                           "wait 90\n"
                           "press OpenFactoriesManagerUI\n"
                           "frames 2\n"
                           "expect text MakingTotalKitesText \"Making kite: 100\"\n"
                           "expect interactable UpgradeKiteMakingFactory(0)\n"
                           "expect not-interactable UpgradeKiteMakingFactory(1)\n"
                           "press UpgradeKiteMakingFactory(0)\n"
                           "expect profile KiteFactoryUpgrades 1\n"
                           "expect text KiteFactoryTotalIncomText \"Factory Incom: 60\"\n"
                           "press chatBox(FactoriesManagerUIPanel)\n"
                           "set profile Score 40000\n"
                           "teleport HayFactoryManager\n"
                           "wait 1.5\n"
                           "expect profile HayFactory1Purchased true\n"
                           "teleport ForestCutting\n"
                           "wait 20\n"
                           "teleport HayFactoryManager\n"
                           "wait 1.5\n"
                           "expect profile F1UpgradeTurn 1\n"
                           "teleport ForestCutting\n"
                           "wait 20\n"
                           "teleport HayFactoryManager\n"
                           "wait 1.5\n"
                           "expect profile F1UpgradeTurn 2\n"
                           "wait 60\n"
                           "ledger\n";
  const test::ProcessResult run = test::RunGameHeadless(dir.path(), script);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  long amount = 0, count = 0;
  ASSERT_TRUE(LedgerFigures(run.output, "kite trip", amount, count)) << run.output;
  EXPECT_GE(count, 2) << run.output;
  // Every trip before the upgrade paid 50, those after it 60.
  EXPECT_EQ((amount - 50 * count) % 10, 0) << run.output;
  EXPECT_GE(amount, 50 * count) << run.output;
  ASSERT_TRUE(LedgerFigures(run.output, "hay sale", amount, count)) << run.output;
  EXPECT_GE(count, 2) << run.output;
  ASSERT_TRUE(LedgerFigures(run.output, "tree", amount, count)) << run.output;
  EXPECT_EQ(amount, 30 * count) << run.output;
  EXPECT_NE(run.output.find("purchase -25000 x3"), std::string::npos) << "forest, kite factory, hay factory" << run.output;
  EXPECT_NE(run.output.find("upgrade -15150 x3"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace kf
