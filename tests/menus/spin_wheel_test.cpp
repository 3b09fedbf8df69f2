// The menu's prize wheel as a player meets it: opened from the menu, spun with its button, stopping
// on the segment its draw of steps leads to after that draw's time, paying that segment's prize,
// greying its button on the last spin, finishing a spin cut short by closing it, unlocking the
// first kite or thread not owned, and showing chances that the draw itself bears out.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "MenuFixture.h"
#include "core/SetScore.h"
#include "engine/audio/Synth.h"
#include "engine/scene/Time.h"
#include "menus/ShopCatalogue.h"
#include "menus/SpinWheel.h"
#include "services/GameServices.h"

namespace kf {
namespace {

class SpinWheelTest : public test::MenuTest {
 protected:
  /// The menu of a named player who has rated (so no prompt covers it), its wheel opened.
  void OpenWheel(const std::string& profile = R"({"Login":1,"RateUs":1})") {
    OpenMenu(profile);
    ASSERT_EQ(Run("press OpenSpinWheel\nexpect active SpinWheelPanel\n"), "");
  }
  SpinWheel& wheel() { return *Find<SpinWheel>("SpinWheel"); }
  /// Runs frames until the spin under way has paid; returns the game seconds it took.
  double FinishSpin() {
    const double started = Time::time();
    for (int frame = 0; wheel().spinning() && frame < 60 * 20; ++frame) Frames(1);
    EXPECT_FALSE(wheel().spinning()) << "the spin never ended";
    return Time::time() - started;
  }
};

TEST(SpinWheelRule, WaitsStayShortForHalfTheStepsThenSlowDownTwice) {
  // The halfway and 85 % marks round to the nearest step, a half to the even one: 10.5 gives 10.
  for (int step = 0; step < 20; ++step)
    EXPECT_EQ(SpinWheel::WaitAfterStep(step, 20), step <= 10 ? 0.1f : step <= 17 ? 0.4f : 0.8f) << step;
  for (int step = 0; step < 21; ++step)
    EXPECT_EQ(SpinWheel::WaitAfterStep(step, 21), step <= 10 ? 0.1f : step <= 18 ? 0.4f : 0.8f) << step;
}

TEST_F(SpinWheelTest, FromRestZeroEachDrawStopsOnItsPrizeAfterItsTime) {
  struct Row {
    int steps, angle;
    float seconds;
    int coins, spinsAfter;
    const char* unlockedKey;  // the ownership key the prize writes, or ""
    bool counted;             // counts in SpinWheelCollected
  };
  const Row rows[] = {
      {20, 180, 5.5f, 300, 0, "", true},         {21, 225, 5.9f, 0, 0, "Kite0", true},
      {22, 270, 6.0f, 1000, 0, "", true},        {23, 315, 6.1f, 0, 0, "Threads0", true},
      {24, 0, 6.9f, 100, 0, "", true},           {25, 45, 7.3f, 0, 1, "", true},
      {26, 90, 7.4f, 0, 0, "", false},           {27, 135, 7.5f, 500, 0, "", true},
      {28, 180, 7.9f, 300, 0, "", true},         {29, 225, 8.3f, 0, 0, "Kite1", true},
  };
  OpenWheel();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.steps);
    ReopenMenu();  // the wheel rests at 0 in a fresh menu
    record().Spin = 1;
    record().Score = 0;
    const int collected = record().SpinWheelCollected;
    ASSERT_EQ(Run("press OpenSpinWheel\n"), "");
    ASSERT_EQ(wheel().restIndex, 0);
    wheel().Spin(row.steps);
    EXPECT_EQ(record().Spin, 0) << "spent before the wheel moves";
    EXPECT_NEAR(FinishSpin(), row.seconds, 1.0 / 60 + 1e-6);
    EXPECT_NEAR(SpinWheel::SpinSeconds(row.steps), row.seconds, 1e-5f);
    EXPECT_EQ(wheel().finalAngle, row.angle);
    EXPECT_EQ(wheel().wheel->rotation, static_cast<float>(row.angle)) << "the picture rests exactly on the segment";
    EXPECT_EQ(record().Score, row.coins);
    EXPECT_EQ(record().Spin, row.spinsAfter);
    if (*row.unlockedKey) {
      EXPECT_EQ(SettingsStore::GetInt(row.unlockedKey), 1);
    }
    EXPECT_EQ(record().SpinWheelCollected, collected + (row.counted ? 1 : 0));
    EXPECT_TRUE(Log::Contains(Str("SpinWheel: finalAngle ", row.angle)));
  }
  EXPECT_FALSE(SettingsStore::HasKey("Kite2")) << "one kite a kite prize";
  EXPECT_EQ(SettingsStore::GetInt(GameServices::FlagKey(6)), 1) << "the third prize unlocks the wheel's achievement";
}

TEST_F(SpinWheelTest, TheWheelGoesOnFromWhereItStoppedAndNeverDrifts) {
  OpenWheel(R"({"Login":1,"RateUs":1,"Spin":16})");
  int rest = 0;
  for (int spin = 0; spin < 16; ++spin) {
    wheel().StartSpin();
    const int steps = wheel().randomvalue;
    ASSERT_GE(steps, SpinWheel::kFewestSteps);
    ASSERT_LE(steps, SpinWheel::kMostSteps);
    FinishSpin();
    rest = (rest + steps) % 8;
    ASSERT_EQ(wheel().finalAngle, rest * 45) << "spin " << spin;
    ASSERT_EQ(wheel().wheel->rotation, static_cast<float>(rest * 45));
  }
}

TEST_F(SpinWheelTest, TheLastSpinGreysTheButtonAndAnExtraSpinWakesIt) {
  OpenWheel(R"({"Login":1,"RateUs":1,"Spin":1})");
  ASSERT_EQ(Run("expect interactable StartSpin\nexpect text SpinLeftText \"1\"\n"), "");
  wheel().Spin(25);  // stops on the extra spin
  ASSERT_EQ(Run("expect not-interactable StartSpin\nexpect text SpinLeftText \"0\"\nexpect profile Spin 0\n"), "");
  FinishSpin();
  EXPECT_EQ(Run("expect interactable StartSpin\nexpect text SpinLeftText \"1\"\nexpect profile Spin 1\n"
                "expect text WheelPrizeText \"An extra spin!\"\n"),
            "");

  // A second press while the wheel turns changes nothing.
  record().Spin = 2;
  const long saves = PlayerDataManager::saveCount();
  ASSERT_EQ(Run("press StartSpin\nframes 3\nexpect profile Spin 1\n"), "");
  const int steps = wheel().randomvalue;
  ASSERT_EQ(Run("press StartSpin\nexpect profile Spin 1\n"), "") << "the button takes the press and does nothing";
  EXPECT_EQ(wheel().randomvalue, steps);
  EXPECT_EQ(PlayerDataManager::saveCount(), saves + 1);
  FinishSpin();

  // With no spin left a press does nothing, even before the button has been greyed.
  record().Spin = 0;
  const long idle = PlayerDataManager::saveCount();
  ASSERT_EQ(Run("press StartSpin\n"), "");
  EXPECT_FALSE(wheel().spinning());
  EXPECT_EQ(PlayerDataManager::saveCount(), idle);
}

TEST_F(SpinWheelTest, SpinsBoughtOrWonElsewhereWakeTheButtonWithinAFrame) {
  OpenWheel(R"({"Login":1,"RateUs":1,"Spin":0})");
  // The free spin's video goes to the ad manager, which pays a spin into the profile when it is
  // over; a spin bought at the gem exchange arrives the same way, straight into the profile.
  ASSERT_EQ(Run("expect not-interactable StartSpin\nwait 1.5\nad rewarded complete\npress SpinWheelAd\nwait 6\n"
                "expect profile Spin 1\nexpect interactable StartSpin\nexpect text SpinLeftText \"1\"\n"
                "set profile Spin 2\nframes 1\nexpect interactable StartSpin\nexpect text SpinLeftText \"2\"\n"),
            "");
}

TEST_F(SpinWheelTest, ClosingTheWheelMidSpinFinishesTheSpinAtOnceAndPays) {
  OpenWheel(R"({"Login":1,"RateUs":1,"Spin":2,"Score":0})");
  wheel().Spin(20);  // 300 coins at 180
  Seconds(2.0);
  ASSERT_TRUE(wheel().spinning());
  ASSERT_EQ(Run("press CloseSpinWheel\nexpect inactive SpinWheelPanel\n"), "");
  EXPECT_FALSE(wheel().spinning());
  EXPECT_EQ(wheel().finalAngle, 180);
  EXPECT_EQ(wheel().wheel->rotation, 180.0f);
  EXPECT_EQ(record().Score, 300);
  EXPECT_EQ(record().SpinWheelCollected, 1);
  EXPECT_EQ(record().Spin, 1);
  // The wheel is not stuck: it opens where it stopped and spins again.
  ASSERT_EQ(Run("press OpenSpinWheel\nexpect interactable StartSpin\n"), "");
  wheel().Spin(26);  // from 4: 4 + 26 = 30, segment 6, 1000 coins
  FinishSpin();
  EXPECT_EQ(wheel().finalAngle, 270);
  EXPECT_EQ(record().Score, 1300);
}

TEST_F(SpinWheelTest, ItemPrizesUnlockTheFirstItemNotOwnedAndNothingWhenAllAre) {
  SettingsStore::SetInt("Kite0", 1);
  SettingsStore::SetInt("Kite1", 1);
  SettingsStore::SetInt("Kite3", 1);
  OpenWheel(R"({"Login":1,"RateUs":1,"Spin":4})");
  wheel().Spin(21);  // the kite segment
  FinishSpin();
  EXPECT_EQ(SettingsStore::GetInt("Kite2"), 1);
  EXPECT_FALSE(SettingsStore::HasKey("Kite4"));
  EXPECT_EQ(Find<Image>("WheelPrizeImage")->sprite, "kite2");
  wheel().Spin(24);  // once round: the kite segment again
  FinishSpin();
  EXPECT_EQ(SettingsStore::GetInt("Kite4"), 1);
  EXPECT_EQ(Find<Image>("WheelPrizeImage")->sprite, "kite4");

  // With every thread owned the thread prize plays its sound, gives nothing and still counts.
  for (int thread = 0; thread < wheel().threadCount; ++thread) SettingsStore::SetInt(shop::ThreadKey(thread), 1);
  const int collected = record().SpinWheelCollected;
  wheel().Spin(26);  // from 5 to 7, the thread segment
  FinishSpin();
  EXPECT_EQ(wheel().finalAngle, 315);
  EXPECT_FALSE(SettingsStore::HasKey(shop::ThreadKey(wheel().threadCount)));
  EXPECT_EQ(wheel().audioSource->clip, Synth::Clip("level_complete"));
  EXPECT_EQ(record().SpinWheelCollected, collected + 1);
  EXPECT_EQ(Find<Text>("WheelPrizeText")->text, "You own every thread already!");
}

TEST_F(SpinWheelTest, AStopOnNothingUsesTheSpinSilentlyAndCountsNothing) {
  OpenWheel(R"({"Login":1,"RateUs":1,"Spin":1,"Score":50})");
  wheel().Spin(26);
  FinishSpin();
  EXPECT_EQ(wheel().finalAngle, 90);
  EXPECT_EQ(record().Spin, 0);
  EXPECT_EQ(record().Score, 50);
  EXPECT_EQ(record().SpinWheelCollected, 0);
  EXPECT_EQ(wheel().audioSource->clip, Synth::Clip("wheel_tick")) << "no prize sound";
  EXPECT_FALSE(wheel().audioSource->loop) << "the turning sound plays out";
}

TEST_F(SpinWheelTest, TheShownChancesMatchAHundredThousandSeededSpins) {
  OpenWheel(R"({"Login":1,"RateUs":1,"Spin":1})");
  wheel().Spin(27);  // rest at 3
  ASSERT_EQ(Run("expect not-interactable ShowOdds\n"), "") << "no chances while the wheel turns";
  FinishSpin();
  ASSERT_EQ(Run("press ShowOdds\nexpect active WheelOddsPanel\n"), "");
  const int rest = wheel().restIndex;
  ASSERT_EQ(rest, 3);
  double shown[8], total = 0;
  for (int k = 0; k < 8; ++k) {
    shown[k] = std::stod(Find<Text>(Str("oddsTexts[", k, "]"))->text) / 100.0;
    total += shown[k];
  }
  EXPECT_NEAR(total, 1.0, 1e-9);
  // Two segments, four and five steps on, are twice as likely as the others.
  EXPECT_EQ(shown[(rest + 4) % 8], 0.2);
  EXPECT_EQ(shown[(rest + 5) % 8], 0.2);

  Random::Seed(20260101);
  constexpr int kSpins = 100000;
  int stops[8] = {};
  for (int i = 0; i < kSpins; ++i) ++stops[SpinWheel::StopAfter(rest, SpinWheel::DrawSteps())];
  for (int k = 0; k < 8; ++k)
    EXPECT_NEAR(static_cast<double>(stops[k]) / kSpins, shown[k], 0.005) << "segment " << k;  // four sigma
  ASSERT_EQ(Run("press HideOdds\nexpect inactive WheelOddsPanel\n"), "");
}

}  // namespace
}  // namespace kf
