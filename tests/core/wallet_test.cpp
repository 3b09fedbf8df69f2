// The abbreviated number format and the coin wallet outside the gameplay scene.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "core/NumberFormat.h"
#include "core/SetScore.h"
#include "menus/MainMenu.h"

namespace kf {
namespace {

TEST(NumberFormat, WorkedValues) {
  // Digits are cut, not rounded: 1999 gives 1.9k, and 1050 gives 1k because a zero decimal is
  // dropped. Each unit starts at nine tenths of itself, so 899999 is still 899.9k while 900000 is
  // 0.9M. Negative numbers are written in full.
  const std::pair<int, const char*> cases[] = {
      {0, "0"},          {899, "899"},          {900, "0.9k"},     {999, "0.9k"},
      {1000, "1k"},      {1050, "1k"},          {1234, "1.2k"},    {1999, "1.9k"},
      {15000, "15k"},    {123456789, "123.4M"}, {999999, "0.9M"},  {-5, "-5"},
      {-123456, "-123456"}, {2147483647, "2.1B"}, {899999, "899.9k"}, {900000, "0.9M"},
  };
  for (auto [n, text] : cases) EXPECT_EQ(AbbreviateNumber(n), text) << n;
}

class SetScoreTest : public test::GameTest {
 protected:
  // No frame runs in here, so tests that rely on per-frame work must call Frames themselves.
  SetScore* MakeWallet() {
    Text* label = world().CreateObject("bestScoreLabel")->AddComponent<Text>();
    auto* wallet = world().CreateObject("wallet")->AddComponent<SetScore>();
    wallet->bestScoreLabel = label;
    return wallet;
  }
  std::string SavedFile() {
    std::string text;
    Storage::ReadText(PlayerData::SavePath(), text);
    return text;
  }
};

TEST_F(SetScoreTest, ScoreShowIgnoresItsArgument) {
  PlayerDataManager::Record().Score = 1234;
  SetScore* wallet = MakeWallet();
  // The text comes from the saved record's 1234, cut to 1.2k, and the same call copies that
  // balance into TotalScore.
  for (int arg : {0, 5, -9, 1000000}) EXPECT_EQ(wallet->ScoreShow(arg), "1.2k");
  EXPECT_EQ(wallet->TotalScore, 1234);
}

TEST_F(SetScoreTest, AddCoinsShowsDigitsThenAbbreviatesAfterTheFrame) {
  PlayerDataManager::Record().Score = 700;
  SetScore* wallet = MakeWallet();
  auto* menu = world().CreateObject("MainMenu")->AddComponent<MainMenu>();
  GameObject* levels = world().CreateObject("LevelsMenu");
  menu->LevelsMenu = levels;
  Frames(1);  // the menu starts and listens to the wallet
  wallet->AddCoins();
  // This has to be checked before the next frame: 700 + 500 shows as plain digits only until then.
  EXPECT_EQ(wallet->bestScoreLabel->text, "1200");
  EXPECT_FALSE(levels->activeSelf());  // back on the main page
  EXPECT_NE(SavedFile().find("\"Score\":1200"), std::string::npos);
  Frames(1);
  EXPECT_EQ(wallet->bestScoreLabel->text, "1.2k");
}

TEST_F(SetScoreTest, GiveCoinsSavesEvenForZeroAndTakesAnyAmount) {
  PlayerDataManager::Record().Score = 50;
  SetScore* wallet = MakeWallet();
  // The 50 was set in memory only, so finding it in the file proves that adding zero still saves.
  wallet->GiveCoins(0);
  EXPECT_EQ(PlayerDataManager::Record().Score, 50);
  EXPECT_NE(SavedFile().find("\"Score\":50"), std::string::npos);
  // 50 - 80 gives -30: the balance is not held at zero.
  wallet->GiveCoins(-80);
  EXPECT_EQ(wallet->TotalScore, -30);
  EXPECT_EQ(wallet->bestScoreLabel->text, "-30");
}

TEST_F(SetScoreTest, LabelFollowsAnyChangeWithinAFrame) {
  SetScore* wallet = MakeWallet();
  Frames(1);
  // The record is changed without calling the wallet, so the label can follow only through the
  // wallet's own work in the next frame.
  PlayerDataManager::Record().Score = 15000;
  Frames(1);
  EXPECT_EQ(wallet->bestScoreLabel->text, "15k");
  EXPECT_EQ(SetScore::instance.get(), wallet);
}

}  // namespace
}  // namespace kf
