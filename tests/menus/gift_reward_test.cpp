// The timed gifts on the device clock: the payout of the gift panel, the 12-hour wait after a
// collection (also across a return to the menu), the clock set forward and back, the countdown
// text, stored times that cannot be read, the advertisement's free gift, and the timed reward.
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "engine/animation/Animator.h"
#include "engine/os/Device.h"
#include "engine/storage/SettingsStore.h"
#include "menus/GiftReward.h"
#include "menus/RewardClock.h"
#include "menus/TimeReward.h"

namespace kf {
namespace {

// Plays the gift and the timed reward through the real menu: scripts press the buttons, move the
// device clock and read the texts, while the C++ side checks the profile, the save count and the
// stored stamps. Each collection leaves a stamp in SettingsStore, which outlives the menu's
// components, so ReopenMenu shows whether a fresh component works out the same wait from it. The
// arithmetic behind the wait and its countdown text is also tested alone, on fixed tick values.
class GiftTest : public test::MenuTest {
 protected:
  GiftReward& gift() { return *menu().giftButton; }
  TimeReward& timed() { return *Find<TimeReward>("TimeReward.RewardButton"); }
  Animator* attention() { return Find<Animator>("GiftIcon"); }
};

TEST_F(GiftTest, TheGiftPaysOutOnceOrTwiceWithOneSave) {
  for (int reward : {1, 2}) {
    SCOPED_TRACE(reward);
    // Both rounds share one fixture, and the stamp left by the first would keep the gift waiting
    // in the second.
    SettingsStore::DeleteAll();
    std::ofstream(dir.file("PlayerData.json")) << R"({"Login":1,"Spin":0,"Score":100,"Gems":5})";
    PlayerDataManager::LoadData();
    // The first round has no menu yet and must start the game. The second only loads the scene
    // again, so that new components meet the cleared settings and the reloaded profile.
    if (MainMenu::instance)
      ReopenMenu();
    else
      OpenMenu();
    ASSERT_EQ(Run("expect inactive spinTextImg\npress GiftReward.RewardButton\nexpect active GiftPanel\n"
                  "expect inactive MenuInfo\nexpect text coinsText \"1000\"\nexpect text DailyGift.GemsText \"30\"\n"),
              "");
    // Counted from here, after the panel has opened, so that the difference is the collection's
    // own save.
    const long saves = PlayerDataManager::saveCount();
    if (reward == 1)
      ASSERT_EQ(Run("press CollectGift(1)"), "");
    else
      menu().CollectGift(2);  // what the ad manager calls after the double-gift advertisement
    EXPECT_EQ(PlayerDataManager::saveCount(), saves + 1);
    EXPECT_EQ(record().Spin, reward);
    EXPECT_EQ(record().Score, 100 + 1000 * reward);
    EXPECT_EQ(record().Gems, 5 + 30 * reward);
    // For a reward of 1 the labels show 5 + 30 = 35 gems and 100 + 1000 = 1100 coins as 1.1k; for
    // 2 they show 65 gems and 2100 coins as 2.1k.
    EXPECT_EQ(Run(Str("expect inactive GiftPanel\nexpect active MenuInfo\nexpect active spinTextImg\n"
                      "expect text SpinRemainsText \"",
                      reward, "\"\nexpect text MainMenu.GemsText \"", 5 + 30 * reward,
                      "\"\nexpect text bestScoreLabel \"", reward == 1 ? "1.1k" : "2.1k",
                      "\"\nframes 1\nexpect not-interactable GiftReward.RewardButton\nexpect inactive RewardAvailImg\n"
                      "expect active rewardedAdButton\n")),
              "");
    EXPECT_TRUE(SettingsStore::HasKey(GiftReward::kStampKey));
  }
}

TEST_F(GiftTest, TheGiftWaitsTwelveHoursOnTheDeviceClockWhateverIsDoneToIt) {
  OpenMenu(R"({"Login":1})");
  // A fresh install: both are ready at once, the gift's picture pulsing.
  ASSERT_EQ(Run("expect interactable GiftReward.RewardButton\nexpect active RewardAvailImg\n"
                "expect interactable TimeReward.RewardButton\nexpect inactive TimeWaitPanel\n"),
            "");
  EXPECT_TRUE(attention()->enabled());
  menu().CollectGift(1);
  ASSERT_EQ(Run("frames 1\nexpect text GiftReward.RewardTimerText \"12h 00m : 00s\"\n"), "");
  EXPECT_FALSE(attention()->enabled());
  EXPECT_EQ(Find<Image>("GiftIcon")->scale, glm::vec2(1.0f)) << "at rest, not where the pulse left it";
  // Back to the menu: still the 12-hour wait, not the 50 minutes a fresh component starts with.
  ReopenMenu();
  EXPECT_EQ(gift().msToWait, GiftReward::kCollectedWaitMs);
  // The clock moves in seconds and the wait is 43200 of them. After 3000 s, 11 h 10 min are left;
  // 3000 + 40199 = 43199 is one second short, and 2 more pass the end.
  ASSERT_EQ(Run("clock +3000\nframes 1\nexpect not-interactable GiftReward.RewardButton\n"
                "expect text GiftReward.RewardTimerText \"11h 10m : 00s\"\n"
                "clock +40199\nframes 1\nexpect not-interactable GiftReward.RewardButton\n"
                "clock +2\nframes 1\nexpect interactable GiftReward.RewardButton\nexpect active RewardAvailImg\n"
                "expect inactive rewardedAdButton\n"),
            "");
  EXPECT_TRUE(attention()->enabled());
  // The clock set back a minute after a collection: the whole wait is left, not none of it.
  menu().CollectGift(1);
  // The stamp now lies 60 s ahead of the clock. The time left is held at the full wait, so the
  // text reads neither 12h 01m nor ready.
  ASSERT_EQ(Run("clock -60\nframes 1\nexpect not-interactable GiftReward.RewardButton\n"
                "expect text GiftReward.RewardTimerText \"12h 00m : 00s\"\n"),
            "");
  ReopenMenu();
  EXPECT_FALSE(gift().IsReady());
  // 125 seconds left.
  menu().CollectGift(1);
  // Collecting again stamps the gift with the clock as it now stands, so 43200 - 43075 = 125 s
  // remain, which is 2 min 5 s.
  ASSERT_EQ(Run("clock +43075\nframes 1\nexpect text GiftReward.RewardTimerText \"0h 02m : 05s\"\n"), "");
}

TEST(RewardClockTest, TimeLeftAndItsCountdownText) {
  // One tick is 100 ns, while the wait is passed in milliseconds and the result comes back in
  // seconds.
  constexpr int64_t kTicksPerSecond = 10000000;
  const int64_t now = 638000000000000000;
  const uint64_t last = static_cast<uint64_t>(now - 43200 * kTicksPerSecond);
  EXPECT_EQ(reward_clock::SecondsLeft(43200000.0f, last, now), 0.0f) << "exactly over";
  // Collected 600 s later than `last`, so 600 s of the wait are still to run.
  EXPECT_EQ(reward_clock::SecondsLeft(43200000.0f, last + 600 * kTicksPerSecond, now), 600.0f);
  EXPECT_EQ(reward_clock::SecondsLeft(43200000.0f, static_cast<uint64_t>(now + 60 * kTicksPerSecond), now), 43200.0f)
      << "a collection after the clock's time waits the whole time";
  // The result is not held at zero: a stamp of 0 gives 43200 - 63800000000 s, far below it. Code
  // that tests for readiness has to accept negative values as well as 0.
  EXPECT_LT(reward_clock::SecondsLeft(43200000.0f, 0, now), -1e9f) << "never collected is long ago";
  // Part seconds round up before the split, so 124.2 reads as 125 and 3599.5 as a full hour, and
  // 0.3 s still shows one second, not zero. Hours do not wrap into days: 90061 = 25 * 3600 + 60 +
  // 1.
  const struct {
    float seconds;
    const char* text;
  } cases[] = {{125, "0h 02m : 05s"},    {124.2f, "0h 02m : 05s"}, {43200, "12h 00m : 00s"}, {3599.5f, "1h 00m : 00s"},
               {59.01f, "0h 01m : 00s"}, {0.3f, "0h 00m : 01s"},   {90061, "25h 01m : 01s"}};
  for (const auto& c : cases) EXPECT_EQ(reward_clock::CountdownText(c.seconds), c.text) << c.seconds;
}

TEST_F(GiftTest, AStoredTimeThatIsNotATimeIsLoggedAndReadAsAbsent) {
  OpenMenu(R"({"Login":1})");
  // Beyond plain garbage, the list holds text that lenient parsers take, such as a sign or a
  // leading space, and numbers out of range: 9223372036854775808 is 2^63, one more than a signed
  // 64-bit value can hold, though it would fit an unsigned one.
  for (const char* stored :
       {"abc", "-5", "12x", "+12", " 12", "99999999999999999999", "18446744073709551615", "9223372036854775808"}) {
    SCOPED_TRACE(stored);
    SettingsStore::SetString(GiftReward::kStampKey, stored);
    SettingsStore::SetString(TimeReward::kStampKey, stored);
    // Cleared in each round, so that the messages found below come from this reload.
    Log::Clear();
    ReopenMenu();
    EXPECT_TRUE(Log::Contains(Str("the stored GiftLastOpen \"", stored, "\" is not a time")));
    EXPECT_TRUE(Log::Contains(Str("the stored RewardLastOpen \"", stored, "\" is not a time")));
    EXPECT_EQ(gift().GiftLastOpen, 0u);
    // The text is kept as it was stored, although the time read from it is 0, which counts as long
    // ago and makes the gift ready.
    EXPECT_EQ(gift().GiftOpenString, stored);
    EXPECT_TRUE(gift().IsReady());
    EXPECT_TRUE(timed().IsReady());
  }
}

TEST_F(GiftTest, TheAdvertisementsFreeGiftSurvivesAReturnToTheMenu) {
  OpenMenu(R"({"Login":1})");
  menu().CollectGift(1);
  ReopenMenu();
  // The gift must be waiting here, or its being ready later would prove nothing about the free
  // one.
  ASSERT_FALSE(gift().IsReady());
  gift().GiveFreeReward();  // what the ad manager calls after the free-gift advertisement
  ASSERT_EQ(Run("frames 1\nexpect interactable GiftReward.RewardButton\n"
                "expect text GiftReward.RewardTimerText \"Free Reward\"\n"),
            "");
  ReopenMenu();
  EXPECT_TRUE(gift().IsReady());
  // Collecting uses the free gift up and starts the ordinary wait again.
  ASSERT_EQ(Run("press GiftReward.RewardButton\npress CollectGift(1)\nframes 1\n"
                "expect not-interactable GiftReward.RewardButton\n"),
            "");
}

TEST_F(GiftTest, TheTimedRewardGrantsItsCoinsThenWaitsFiftyMinutes) {
  OpenMenu(R"({"Login":1,"Score":0})");
  Animator* pulse = Find<Animator>("TimeReward.RewardButton");
  EXPECT_TRUE(pulse->enabled());
  ASSERT_EQ(Run("press TimeReward.RewardButton\nexpect profile Score 250\nexpect active TimeWaitPanel\n"
                "expect not-interactable TimeReward.RewardButton\nframes 1\n"
                "expect text TimeReward.RewardTimerText \"0h 50m : 00s\"\n"),
            "");
  EXPECT_FALSE(pulse->enabled());
  EXPECT_TRUE(SettingsStore::HasKey(TimeReward::kStampKey));
  ReopenMenu();
  // The wait is 50 * 60 = 3000 s: 2999 is one second short and 2 more end it. The second press
  // then adds another 250 to the 250 already held.
  ASSERT_EQ(Run("expect not-interactable TimeReward.RewardButton\nclock +2999\nframes 1\n"
                "expect not-interactable TimeReward.RewardButton\nclock +2\nframes 1\n"
                "expect interactable TimeReward.RewardButton\nexpect inactive TimeWaitPanel\n"
                "press TimeReward.RewardButton\nexpect profile Score 500\n"),
            "");
}

}  // namespace
}  // namespace kf
