// The menu's play-time reward: the clock from the application's start, the coin reward after 15
// minutes and the gem reward after 30, each paid once per profile, and the exit panel's countdown.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "core/SceneNames.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Time.h"
#include "economy/GamePlayReward.h"
#include "scenes/Scenes.h"

namespace kf {
namespace {

// Each case splits the seconds into minutes and a remainder: 462.4 is 7 * 60 + 42.4 and shows 42.
// Minutes aren't carried into hours, so 3600 reads 60m, and a negative time shows as zero.
TEST(PlayTimeText, WholeMinutesAndRoundedSeconds) {
  const std::pair<float, const char*> cases[] = {
      {0.0f, "00m : 00s"},   {462.4f, "07m : 42s"}, {59.4f, "00m : 59s"},
      {3600.0f, "60m : 00s"}, {-100.0f, "00m : 00s"},  // a countdown past its end
  };
  for (auto [seconds, text] : cases) EXPECT_EQ(PlayTimeText(seconds), text) << seconds;
}

// Starts the menu with 100 coins and 3 gems on record. The record is filled before the scene
// loads, so the menu comes up with these values, and the sums in the tests build on them.
class PlayTimeRewardTest : public test::GameTest {
 protected:
  void SetUp() override {
    PlayerDataManager::Record().Score = 100;
    PlayerDataManager::Record().Gems = 3;
    RegisterGameScenes(world());
    StartMenu();
  }
  void StartMenu() {
    world().LoadSceneNow(kMenuScene);
    Frames(1);
    // Looked up again on each start, because the pointer kept from an earlier menu belongs to the
    // scene that was replaced.
    reward = world().FindObjectOfType<GamePlayReward>();
    ASSERT_NE(reward, nullptr);
  }
  /// Real time runs on to `seconds` since the start, in one long frame and a short one.
  void PlayUntil(double seconds) {
    // The time is absolute, counted from the start, so calls within a test must go forward: after
    // 901, PlayUntil(1000) adds only 99 s.
    engine.AdvanceFrame(static_cast<float>(seconds - Time::realtimeSinceStartup()) - 0.01f);
    engine.AdvanceFrame(0.01f);
  }
  /// The one object of that name, shown or hidden.
  GameObject& Object(const char* name) {
    auto found = world().FindAll(name, /*includeInactive=*/true);
    EXPECT_EQ(found.size(), 1u) << name;
    return *found.front();
  }
  // False also when a parent is hidden. ShownSelf reads the object's own switch, which tells
  // something even while the panel around it is closed.
  bool Shown(const char* name) { return Object(name).activeInHierarchy(); }
  bool ShownSelf(const char* name) { return Object(name).activeSelf(); }
  bool ButtonsUsable() {
    for (const auto& holder : reward->RewardButtons)
      if (!holder->GetComponent<Button>()->interactable) return false;
    return true;
  }
  // The type is written kf::Text because inside this class plain Text names this function.
  const std::string& Text(const char* name) { return Object(name).GetComponent<kf::Text>()->text; }

  GamePlayReward* reward = nullptr;
};

TEST_F(PlayTimeRewardTest, CoinsAfterFifteenMinutesGemsAfterThirtyTwiceOverThroughTheAd) {
  PlayUntil(462.4);
  EXPECT_EQ(Text("TimerText"), "Play Time: 07m : 42s");
  // 900 - 462.4 leaves 437.6 s, which is 7 minutes and 17.6 s, rounded up to 18.
  EXPECT_EQ(Text("ExitPanelTimerText"), "Wait you are about to collect Reward in just: 07m : 18s");
  EXPECT_FALSE(Shown("RewardAvailPanel"));

  PlayUntil(901);
  ASSERT_TRUE(Shown("RewardAvailPanel"));
  EXPECT_TRUE(reward->coinOffered());
  EXPECT_TRUE(Shown("CoinGlow"));
  EXPECT_FALSE(Shown("CloseBtn")) << "the reward is taken before the panel closes";
  EXPECT_TRUE(ButtonsUsable());
  EXPECT_TRUE(reward->RewardButtons[0]->GetComponent<Animator>()->enabled()) << "the collect button calls";

  reward->CollectReward(2);
  EXPECT_EQ(PlayerDataManager::Record().Score, 1100);
  EXPECT_EQ(PlayerDataManager::Record().FifteenMinRewardCollected, 1);
  EXPECT_FALSE(Shown("RewardAvailPanel"));
  EXPECT_FALSE(ButtonsUsable());
  PlayUntil(1000);
  EXPECT_FALSE(Shown("RewardAvailPanel")) << "the coin reward once";
  // With the coins taken the countdown runs to the 30 minute mark: 1800 - 1000 = 800 s, or 13m
  // 20s.
  EXPECT_EQ(Text("ExitPanelTimerText"), "Wait you are about to collect Reward in just: 13m : 20s");

  PlayUntil(1801);
  ASSERT_TRUE(Shown("RewardAvailPanel"));
  EXPECT_TRUE(reward->gemOffered());
  EXPECT_TRUE(Shown("GemGlow"));
  reward->CollectReward(2);
  // The second call finds no offer and pays nothing: 3 + 10 gives 13 gems, not 23.
  reward->CollectReward(2);
  EXPECT_EQ(PlayerDataManager::Record().Gems, 13);
  EXPECT_EQ(Text("GemsText"), "13");
  EXPECT_EQ(PlayerDataManager::Record().Score, 1100);
  EXPECT_EQ(PlayerDataManager::Record().TwintyMinRewardCollected, 1);
  EXPECT_FALSE(ShownSelf("ExitRewardBtn"));
  EXPECT_FALSE(ShownSelf("ExitPanelTimerText"));

  // A later start of the menu offers neither again and keeps the exit panel's reward hidden.
  StartMenu();
  PlayUntil(2000);
  EXPECT_FALSE(Shown("RewardAvailPanel"));
  EXPECT_FALSE(ShownSelf("ExitRewardBtn"));
  EXPECT_FALSE(ShownSelf("ExitPanelTimerText"));
  reward->CollectReward(1);
  EXPECT_EQ(PlayerDataManager::Record().Gems, 13);
  EXPECT_EQ(PlayerDataManager::Record().Score, 1100);
}

TEST_F(PlayTimeRewardTest, ACoinRewardNotTakenInTimeGivesWayToTheGemReward) {
  // One jump passes both marks with the coin reward untaken, so just the gems are on offer.
  PlayUntil(1801);
  EXPECT_FALSE(reward->coinOffered());
  EXPECT_TRUE(reward->gemOffered());
  world().Find("CollectReward(1)")->GetComponent<Button>()->Click();
  EXPECT_EQ(PlayerDataManager::Record().Gems, 3 + 5);
  EXPECT_EQ(PlayerDataManager::Record().Score, 100);
  EXPECT_EQ(PlayerDataManager::Record().FifteenMinRewardCollected, 0);
  // Checked by its own switch, since the panel holding it is hidden by now.
  EXPECT_TRUE(ShownSelf("CloseBtn")) << "the panel can be closed once the reward is taken";
  EXPECT_FALSE(Shown("RewardAvailPanel"));
}

}  // namespace
}  // namespace kf
