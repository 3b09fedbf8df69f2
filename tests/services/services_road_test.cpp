// Game services as a player meets them, headless from a cold start: the menu's two buttons open
// the client's screens, the balance reaches the leaderboard as it is, a signed-out player sees
// neither, and the gameplay scene's game over reaches the achievements.
#include <gtest/gtest.h>

#include <string>

#include "TestSupport.h"
#include "app/ScriptRunner.h"
#include "app/Startup.h"
#include "services/GameServices.h"
#include "services/LocalGameServices.h"

namespace kf {
namespace {

class ServicesRoadTest : public test::GameTest {
 protected:
  void SetUp() override {
    CommandLine commandLine;
    commandLine.dataDir = dir.path();
    StartGame(engine, commandLine);
  }
  /// Runs a script to its end; "" on success, else the failing line's message.
  std::string Run(const std::string& text) {
    ScriptRunner script;
    script.SetOutput([](const std::string&) {});
    if (!script.LoadText(text, "services")) return script.message();
    for (int frame = 0; script.Step(engine) == ScriptStatus::Running && frame < 36000; ++frame)
      engine.AdvanceFrame(Engine::kHeadlessFrame);
    return script.exitCode() == 0 ? "" : script.message();
  }
  std::vector<LeaderboardScore> Scores() { return LocalGameServices::Instance().Scores(CoinLeaderboard().id); }
};

TEST_F(ServicesRoadTest, TheMenuButtonsOpenBothScreensAndTheBalanceIsReportedAsItIs) {
  ASSERT_EQ(Run("set profile Score 1500\nwait 6.1\nexpect scene Menu\nexpect log \"Logged in successfully\"\n"
                "press ShowLearderBoard\nexpect active LeaderboardScreen\n"
                "expect text LeaderboardRow[0]/Score \"1,500\"\nexpect onscreen CloseLeaderboard\n"),
            "");
  ASSERT_EQ(Scores().size(), 1u);
  EXPECT_EQ(Scores()[0].score, 1500);
  // The screen covers the menu until it is closed.
  EXPECT_NE(Run("press ShowAchievements"), "");
  EXPECT_EQ(Run("press CloseLeaderboard\nframes 1\npress ShowAchievements\nexpect active AchievementsScreen\n"
                "expect text AchievementRow[0]/Name \"First Cuts\"\nexpect text AchievementRow[0]/State \"Locked\"\n"
                "expect onscreen CloseAchievements\npress CloseAchievements\nframes 1\nexpect onscreen ShowLearderBoard"),
            "");
  EXPECT_EQ(world().Find("AchievementsScreen"), nullptr);
}

TEST_F(ServicesRoadTest, SignedOutTheButtonsOpenNothingAndNothingIsReported) {
  ASSERT_EQ(Run("signin fail\nset profile Score 1500\nwait 6.1\nexpect log \"Login Failed\"\n"
                "press ShowLearderBoard\npress ShowAchievements\nframes 1\n"),
            "");
  EXPECT_EQ(world().Find("LeaderboardScreen"), nullptr);
  EXPECT_EQ(world().Find("AchievementsScreen"), nullptr);
  EXPECT_TRUE(Scores().empty());
}

// The tenth game over unlocks achievement 4 through the gameplay manager; the component that
// signed the player in on the menu is still the one, and the next menu start reports again.
TEST_F(ServicesRoadTest, TheTenthGameOverUnlocksItsAchievementAndTheComponentOutlivesTheScenes) {
  ASSERT_EQ(Run("wait 6.1\nset profile TutotialCompleted 1\nset profile FailedTimes 9\npress PlayFreeModeGame\n"
                "wait 1\nexpect scene GamePlay\nexpect active GameServices\npress StartFlyingPress\nwait 2.5\n"
                "hold MoveCheck 4\nwait 0.5\nexpect active GameOverMenu\nexpect profile FailedTimes 10\n"
                "expect setting UnlockedAchievement4 1\n"),
            "");
  const std::string id = Achievements()[4].id;
  EXPECT_EQ(LocalGameServices::Instance().Progress(id), 100);
  GameServices* kept = GameServices::Instance.get();
  Log::Clear();
  ASSERT_EQ(Run("set profile Score 2600\npress MenuPress\nwait 0.5\nexpect scene Menu\n"
                "expect log \"Logged in successfully\"\n"),
            "");
  EXPECT_EQ(world().FindAll("GameServices").size(), 1u);
  EXPECT_EQ(GameServices::Instance.get(), kept);
  EXPECT_EQ(Scores()[0].score, 2600);
}

}  // namespace
}  // namespace kf
