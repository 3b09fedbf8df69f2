// Game services: the achievement milestones (one unlock a check, exact values only, the device's
// flags), sign-in and the signed-out paths, and the local client's leaderboard.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "services/GameServices.h"
#include "services/GameServicesScreens.h"
#include "services/LocalGameServices.h"

namespace kf {
namespace {

// Runs GameServices against the local client and compares the two records an unlock leaves: the
// device flag in SettingsStore, read by Flagged(), and the client's progress, read by Unlocked().
// Tests set up PlayerDataManager's record, call CheckForUnlock() or AddScoreToLeaderboard(), and
// look at both. Sign-in happens in the component's first frame, so a refusal has to be arranged
// before StartServices(). The client is a single shared instance, and its progress lives in the
// settings store with the flags.
class GameServicesTest : public test::GameTest {
 protected:
  /// A GameServices object through its first frame, as a scene would start it.
  GameServices& StartServices() {
    // The frame is what makes the component ask for sign-in. A second component removes itself in
    // that frame, so use the returned reference only from the first call in a test.
    auto* services = world().CreateObject("GameServices")->AddComponent<GameServices>();
    Frames(1);
    return *services;
  }
  LocalGameServices& client() { return LocalGameServices::Instance(); }
  /// The achievements whose device flag is 1.
  std::vector<int> Flagged() {
    std::vector<int> numbers;
    for (int i = 0; i < kAchievementCount; ++i)
      if (SettingsStore::GetInt(GameServices::FlagKey(i)) == 1) numbers.push_back(i);
    return numbers;
  }
  /// The achievements the client holds as unlocked.
  std::vector<int> Unlocked() {
    std::vector<int> numbers;
    for (int i = 0; i < kAchievementCount; ++i)
      if (client().Progress(Achievements()[i].id) == 100) numbers.push_back(i);
    return numbers;
  }
};

struct UnlockCase {
  const char* what;
  std::function<void(PlayerData&)> progress;
  // Keep these in ascending order: Flagged() lists numbers from 0 up, and the test sorts its copy
  // only after a check that unlocks something.
  std::vector<int> flaggedBefore;
  /// The achievement each check unlocks, -1 for none.
  std::vector<int> unlockedByCheck;
};

TEST_F(GameServicesTest, EachCheckUnlocksTheLowestAchievementWhoseMilestoneHoldsExactly) {
  // With 3 cuts and level 5, the first check flags 0, the second passes over it and flags 2, and
  // the third finds nothing left, hence {0, 2, -1}. The closing -1 proves that a repeated check
  // changes nothing.
  const std::vector<UnlockCase> cases = {
      {"the third cut", [](PlayerData& p) { p.TotalKiteCut = 3; }, {}, {0, -1}},
      {"the third cut and level 5 together: one a check",
       [](PlayerData& p) { p.TotalKiteCut = 3; p.UnlockedLevel = 5; }, {}, {0, 2, -1}},
      {"the tenth cut after the third was flagged", [](PlayerData& p) { p.TotalKiteCut = 10; }, {0}, {1, -1}},
      {"level 5 and the tenth loss together",
       [](PlayerData& p) { p.UnlockedLevel = 5; p.FailedTimes = 10; }, {}, {2, 4, -1}},
      {"past a milestone is not on it", [](PlayerData& p) { p.TotalKiteCut = 4; p.UnlockedLevel = 6; }, {}, {-1}},
      {"a flagged achievement is not unlocked again", [](PlayerData& p) { p.TotalKiteCut = 3; }, {0}, {-1}},
      {"the gem reward", [](PlayerData& p) { p.TwintyMinRewardCollected = 1; }, {}, {3}},
      {"level 10", [](PlayerData& p) { p.UnlockedLevel = 10; }, {}, {5}},
      {"the third spin-wheel prize", [](PlayerData& p) { p.SpinWheelCollected = 3; }, {}, {6}},
      {"the fiftieth cut", [](PlayerData& p) { p.TotalKiteCut = 50; }, {}, {7}},
      {"level 50", [](PlayerData& p) { p.UnlockedLevel = 50; }, {}, {8}},
      {"level 100", [](PlayerData& p) { p.UnlockedLevel = 100; }, {}, {9}},
  };
  GameServices& services = StartServices();
  ASSERT_TRUE(client().IsAuthenticated());
  for (const UnlockCase& c : cases) {
    SCOPED_TRACE(c.what);
    // One component serves all the cases, so flags, client progress and the record are wiped for
    // each. This must come before the case's own flags are set, or they would be erased too.
    SettingsStore::DeleteAll();  // the client's progress lives there too
    PlayerData& record = PlayerDataManager::Record();
    record = PlayerData{};
    c.progress(record);
    for (int number : c.flaggedBefore) SettingsStore::SetInt(GameServices::FlagKey(number), 1);
    // The flags set by hand never went through the client, so they count as flagged but not as
    // unlocked.
    std::vector<int> flagged = c.flaggedBefore, unlocked;
    for (int expected : c.unlockedByCheck) {
      services.CheckForUnlock();
      if (expected >= 0) {
        flagged.push_back(expected);
        std::sort(flagged.begin(), flagged.end());
        unlocked.push_back(expected);
        std::sort(unlocked.begin(), unlocked.end());
      }
      EXPECT_EQ(Flagged(), flagged);
      EXPECT_EQ(Unlocked(), unlocked);
    }
  }
}

TEST_F(GameServicesTest, SignedOutNothingIsReportedOrShownButTheFlagsAreWritten) {
  client().RefuseSignIn(true);
  GameServices& services = StartServices();
  EXPECT_TRUE(Log::Contains("Login Failed"));
  EXPECT_FALSE(client().IsAuthenticated());

  PlayerDataManager::Record().Score = 1500;
  PlayerDataManager::Record().TotalKiteCut = 3;
  services.AddScoreToLeaderboard();
  services.CheckForUnlock();
  services.ShowLeaderboard();
  services.ShowAchievements();
  Frames(1);
  EXPECT_TRUE(client().Scores(CoinLeaderboard().id).empty());
  EXPECT_EQ(Flagged(), std::vector<int>{0});
  EXPECT_TRUE(Unlocked().empty());
  EXPECT_EQ(world().Find("LeaderboardScreen"), nullptr);
  EXPECT_EQ(world().Find("AchievementsScreen"), nullptr);

  // Signed in later, the achievement reached meanwhile stays unreported: its flag is set.
  client().RefuseSignIn(false);
  StartServices();
  EXPECT_TRUE(Log::Contains("Logged in successfully"));
  // Flag 0 was set while signed out, so this check passes over achievement 0 and the client never
  // hears of it. The score has no such flag and is reported now.
  services.CheckForUnlock();
  services.AddScoreToLeaderboard();
  EXPECT_TRUE(Unlocked().empty());
  ASSERT_EQ(client().Scores(CoinLeaderboard().id).size(), 1u);
  EXPECT_EQ(client().Scores(CoinLeaderboard().id)[0].score, 1500);
}

// A later copy removes itself at the end of its first frame but still signs the player in; the
// client is taken once.
TEST_F(GameServicesTest, TheFirstComponentSurvivesAndCopiesStillAskForSignIn) {
  GameServices& first = StartServices();
  GameServicesClient* taken = GameServices::platform.get();
  ASSERT_EQ(taken, &client());
  // The first start logged its own success, so the log is emptied to make the message below come
  // from the copy.
  Log::Clear();
  client().RefuseSignIn(true);  // signs out
  client().RefuseSignIn(false);
  StartServices();
  EXPECT_TRUE(Log::Contains("Logged in successfully"));
  EXPECT_TRUE(client().IsAuthenticated());
  EXPECT_EQ(world().FindAll("GameServices").size(), 1u);
  EXPECT_EQ(GameServices::Instance.get(), &first);
  EXPECT_EQ(GameServices::platform.get(), taken);
}

TEST_F(GameServicesTest, TheLeaderboardKeepsTheTenBestScoresEachOnce) {
  StartServices();
  const std::string board = CoinLeaderboard().id;
  // The score 10 is reported twice and kept once, and the list comes back highest first whatever
  // the order of reports. A null callback is accepted.
  for (long long score : {30, 10, 20, 10}) client().ReportScore(score, board, nullptr);
  std::vector<long long> kept;
  for (const LeaderboardScore& s : client().Scores(board)) kept.push_back(s.score);
  EXPECT_EQ(kept, (std::vector<long long>{30, 20, 10}));

  // Twenty scores from 100 to 119 compete for ten places: 110 to 119 stay, and the earlier 30, 20
  // and 10 drop out with the rest.
  for (long long score = 100; score < 120; ++score) client().ReportScore(score, board, nullptr);
  const std::vector<LeaderboardScore> best = client().Scores(board);
  ASSERT_EQ(best.size(), LocalGameServices::kKeptScores);
  EXPECT_EQ(best.front().score, 119);
  EXPECT_EQ(best.back().score, 110);
}

TEST_F(GameServicesTest, TheClientRefusesWhatItDoesNotKnowAndReadsPastADamagedBoard) {
  StartServices();
  std::vector<bool> outcomes;
  auto record = [&outcomes](bool ok) { outcomes.push_back(ok); };
  client().ReportScore(5, "no.such.board", record);
  client().ReportProgress("no.such.achievement", 100, record);
  client().ReportProgress(Achievements()[0].id, 100, record);
  // The outcomes are compared straight after the calls, so the client has to run each callback
  // before it returns.
  EXPECT_EQ(outcomes, (std::vector<bool>{false, false, true}));

  const std::string key = std::string("GameServices.Leaderboard.") + CoinLeaderboard().id;
  SettingsStore::SetString(key, "not a list");
  EXPECT_TRUE(client().Scores(CoinLeaderboard().id).empty());
  // The middle entry has a string for its score and is skipped with a log line, while its
  // neighbours survive; 9 then sorts ahead of 7.
  SettingsStore::SetString(key, R"([{"score":7,"ticks":1},{"score":"x"},{"score":9,"ticks":2}])");
  ASSERT_EQ(client().Scores(CoinLeaderboard().id).size(), 2u);
  EXPECT_EQ(client().Scores(CoinLeaderboard().id)[0].score, 9);
  EXPECT_TRUE(Log::Contains("is malformed and left out"));
}

TEST(GameServicesScreensTest, ScoresAndDaysReadAsPeopleWriteThem) {
  EXPECT_EQ(GroupedDigits(0), "0");
  EXPECT_EQ(GroupedDigits(999), "999");
  EXPECT_EQ(GroupedDigits(1500), "1,500");
  EXPECT_EQ(GroupedDigits(-1234567), "-1,234,567");
  // The lowest int64_t has no positive counterpart in the type, so formatting that simply negates
  // a signed value would overflow here.
  EXPECT_EQ(GroupedDigits(INT64_MIN), "-9,223,372,036,854,775,808");
  constexpr int64_t kTicksPerDay = 864'000'000'000LL;
  EXPECT_EQ(DayOf(0), "1 Jan 1");
  EXPECT_EQ(DayOf(719'162 * kTicksPerDay), "1 Jan 1970");
  // Day 0 is 1 January of year 1, and 719,162 days lead to 1 January 1970. Another 19,796 reach 14
  // March 2024, and the one extra tick must not change the day. 19,782 lands on the leap day.
  EXPECT_EQ(DayOf((719'162 + 19'796) * kTicksPerDay + 1), "14 Mar 2024");
  EXPECT_EQ(DayOf((719'162 + 19'782) * kTicksPerDay), "29 Feb 2024");
}

}  // namespace
}  // namespace kf
