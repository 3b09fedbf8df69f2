// The forest as a player meets it, in the real game run headless by a script: standing in its
// zone short of coins shows the message, with the coins the ring buys it, and the woodcutter
// starts felling; the ledger line accounts for every coin.
#include <gtest/gtest.h>

#include <fstream>

#include "ProcessSupport.h"
#include "TestSupport.h"

namespace kf {
namespace {

TEST(ForestScriptTest, TeleportIntoTheZoneBuysTheForestAndTheTreesFall) {
  test::TempDir dir;
  const std::string script = dir.file("forest.script");
  std::ofstream(script) << "wait 6.1\n"
                           "set profile TutotialCompleted 1\n"
                           "set profile Score 4000\n"
                           "press PlayFreeModeGame\n"
                           "wait 1\n"
                           "expect active ForestCutting.Canvas\n"
                           "expect text ForestCutting.CostTxt \"5k\"\n"
                           "teleport ForestCutting\n"
                           "wait 1.5\n"
                           "expect active ForestCutting.NotEnoughCoins\n"
                           "expect profile ForestPurchased false\n"
                           "set profile Score 5200\n"
                           "wait 0.2\n"
                           "expect profile ForestPurchased true\n"
                           "expect profile Score 200\n"
                           "expect inactive ForestCutting.Canvas\n"
                           "wait 20\n"
                           "expect active treeLocations[0]/Felled\n"
                           "expect active treeLocations[1]/Felled\n"
                           "expect inactive treeLocations[19]/Felled\n"
                           "ledger\n";
  const test::ProcessResult run = test::RunGameHeadless(dir.path(), script);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("coins "), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("purchase -5000 x1"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("outside +1200 x1"), std::string::npos) << "the script's coins" << run.output;
  EXPECT_NE(run.output.find("tree +"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace kf
