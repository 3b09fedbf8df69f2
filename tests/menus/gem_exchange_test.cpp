// The menu's gem exchange: each offer takes its gems and grants its spins or coins with one save,
// shows the new counts at once, refuses a balance that is too small with its message, and pays
// spins whether or not the wheel is open.
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "menus/ShopManager.h"

namespace kf {
namespace {

using GemExchangeTest = test::MenuTest;

TEST_F(GemExchangeTest, EachOfferTakesItsGemsAndGrantsWithOneSave) {
  const struct {
    const char* button;
    int gems, gemsAfter, spinsAfter, coinsAfter;
    const char* coinLabel;
  } rows[] = {
      {"Buy1LuckySpin", 12, 0, 1, 0, "0"},
      {"Buy3LuckySpin", 30, 1, 3, 0, "0"},
      {"BuyCoinsWithGem(0)", 12, 0, 0, 1500, "1.5k"},
      {"BuyCoinsWithGem(1)", 48, 0, 0, 4000, "4k"},
      {"BuyCoinsWithGem(2)", 120, 0, 0, 12000, "12k"},
      {"BuyCoinsWithGem(3)", 241, 1, 0, 25000, "25k"},
      {"BuyCoinsWithGem(4)", 500, 10, 0, 60000, "60k"},
  };
  OpenMenu(R"({"Login":1,"RateUs":1})");
  for (const auto& row : rows) {
    SCOPED_TRACE(row.button);
    record().Gems = row.gems;
    record().Spin = 0;
    record().Score = 0;
    ASSERT_EQ(Run("press OpenGemExchange\nexpect active GemExchangePanel\n"), "");
    const long saves = PlayerDataManager::saveCount();
    ASSERT_EQ(Run(Str("press ", row.button, "\n")), "");
    EXPECT_EQ(PlayerDataManager::saveCount(), saves + 1);
    EXPECT_EQ(record().Gems, row.gemsAfter);
    EXPECT_EQ(record().Spin, row.spinsAfter);
    EXPECT_EQ(record().Score, row.coinsAfter);
    // The one save holds the payment and the grant together.
    const std::string saved = SavedProfile();
    EXPECT_NE(saved.find(Str("\"Gems\":", row.gemsAfter, ",")), std::string::npos);
    EXPECT_NE(saved.find(Str("\"Spin\":", row.spinsAfter, ",")), std::string::npos);
    EXPECT_NE(saved.find(Str("\"Score\":", row.coinsAfter, ",")), std::string::npos);
    EXPECT_EQ(Run(Str("expect text MainMenu.GemsText \"", row.gemsAfter, "\"\nexpect text GemExchangeGemsText \"",
                      row.gemsAfter, "\"\nexpect text bestScoreLabel \"", row.coinLabel,
                      "\"\nexpect inactive NotEnoughGemsPanel\npress CloseGemExchange\n")),
              "");
  }
}

TEST_F(GemExchangeTest, TooFewGemsShowTheMessageAndChangeNothing) {
  OpenMenu(R"({"Login":1,"RateUs":1,"Gems":11,"Spin":2,"Score":7})");
  const long saves = PlayerDataManager::saveCount();
  for (const char* button : {"Buy1LuckySpin", "Buy3LuckySpin", "BuyCoinsWithGem(0)", "BuyCoinsWithGem(4)"}) {
    SCOPED_TRACE(button);
    ASSERT_EQ(Run(Str("press OpenGemExchange\npress ", button, "\nexpect active NotEnoughGemsPanel\n"
                      "press CloseNotEnoughGems\nexpect inactive NotEnoughGemsPanel\nexpect active GemExchangePanel\n"
                      "press CloseGemExchange\n")),
              "");
  }
  auto* exchange = Find<ShopManager>("GemExchangePanel");
  exchange->BuyCoinsWithGem(5);
  exchange->BuyCoinsWithGem(-1);
  EXPECT_EQ(PlayerDataManager::saveCount(), saves);
  EXPECT_EQ(record().Gems, 11);
  EXPECT_EQ(record().Spin, 2);
  EXPECT_EQ(record().Score, 7);
}

TEST_F(GemExchangeTest, SpinsBoughtWithTheWheelClosedAreThereWhenItOpens) {
  OpenMenu(R"({"Login":1,"RateUs":1,"Gems":12,"Spin":0})");
  ASSERT_EQ(Run("press OpenGemExchange\npress Buy1LuckySpin\npress CloseGemExchange\nexpect profile Spin 1\n"
                "expect profile Gems 0\nframes 1\nexpect text SpinRemainsText \"1\"\npress OpenSpinWheel\n"
                "expect text SpinLeftText \"1\"\nexpect interactable StartSpin\n"),
            "");
  // And from the wheel itself: its way to the exchange, whose spins wake its button.
  record().Gems = 29;
  record().Spin = 0;
  ASSERT_EQ(Run("frames 1\npress MoreSpins\npress Buy3LuckySpin\npress CloseGemExchange\nframes 1\n"
                "expect text SpinLeftText \"3\"\nexpect interactable StartSpin\n"),
            "");
}

}  // namespace
}  // namespace kf
