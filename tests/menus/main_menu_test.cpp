// The menu's ways through: the first start's name and avatar, the level select's pages, level and
// free mode with the network check, the rate prompt, the side panel, the addresses, the erase
// question and the pop-ups that must close while the game stands still.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "MenuFixture.h"
#include "engine/animation/Animator.h"
#include "engine/os/Device.h"
#include "engine/scene/Time.h"
#include "menus/PlayerName.h"
#include "menus/rateus.h"

namespace kf {
namespace {

using MainMenuTest = test::MenuTest;

// A start without a saved profile has Login 0, which brings up the name page. StartGame leaves
// that page only when the typed text still has something in it after trimming, so "Mia " is kept
// as "Mia" while three spaces lead to the message again.
TEST_F(MainMenuTest, FirstStartTakesANameAndAnAvatarThenOpensTheMainPage) {
  OpenMenu();
  ASSERT_EQ(Run("expect active LoginMenu\nexpect inactive mainMenu\n"
                // Nothing typed, then only spaces: the name is asked for and nothing changes.
                "press StartGame\nexpect active MessagePanel\nexpect profile Login 0\npress CloseMessagePanel\n"
                "type \"   \"\npress StartGame\nexpect active MessagePanel\npress CloseMessagePanel\n"
                "press SelectPlayerAvatar(5)\nexpect profile PlayerAvatar 5\ntype \"Mia \"\n"),
            "");
  EXPECT_EQ(Find<Image>("PlayerAvatarImg[0]")->sprite, "avatar5") << "the choice shows at once";
  // Counted after the avatar is picked, so that only the saves made by StartGame enter the
  // comparison below.
  const long saves = PlayerDataManager::saveCount();
  ASSERT_EQ(Run("press StartGame\nexpect profile Login 1\nexpect profile PlayerName Mia\nexpect active mainMenu\n"
                "expect inactive LoginMenu\nexpect text PlayerNameText[0] \"Mia\"\n"),
            "");
  EXPECT_EQ(PlayerDataManager::saveCount(), saves + 1) << "the name and the login are saved together, once";
  // The comma closes the number: a value such as 10 would not match.
  EXPECT_NE(SavedProfile().find("\"Login\":1,"), std::string::npos);
  EXPECT_NE(SavedProfile().find("\"PlayerName\":\"Mia\""), std::string::npos);
  EXPECT_TRUE(Log::Contains("Login Value: 1"));
  ReopenMenu();
  EXPECT_EQ(Run("expect active mainMenu\nexpect inactive LoginMenu\n"), "") << "later starts open the main page";
}

// Repeats whole strings, not characters, so a two-byte letter stays intact; zero or fewer times
// gives an empty string.
std::string Repeat(const std::string& s, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += s;
  return out;
}

// Calls the cleaning function directly, with no menu opened. Length is counted in characters, not
// bytes: 18 two-byte letters come in as 36 bytes and 16 of them, 32 bytes, are kept. In the broken
// input \xc3 lacks its second byte, so it goes, but the "(" after it stays. Trimming has to follow
// the cut too, or "Bo" would keep the spaces that fill its sixteen places.
TEST(PlayerNameTest, TypedNamesAreOneLineOfTrimmedTextOfAtMostSixteenCharacters) {
  const struct {
    std::string typed, kept;
  } cases[] = {
      {"  Mia  ", "Mia"},
      {"   ", ""},
      {"Ana\nBeatriz\r\n", "AnaBeatriz"},
      {"\tBo\x7f\x1b", "Bo"},
      {"Zo\xc3\xab", "Zo\xc3\xab"},          // ë stays whole
      {"x\xe2\x80\xa8y\xc2\x85z", "xyz"},    // line separator, next line
      {"ab\xff\xc3(\xed\xa0\x80!", "ab(!"},  // broken or forbidden bytes go
      {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOP"},
      {Repeat("\xc3\x84", 18), Repeat("\xc3\x84", 16)},  // whole characters count
      {"Bo              Xavier", "Bo"},                  // the cut leaves no trailing spaces
      {"<b>Bo</b>", "<b>Bo</b>"},                        // kept as typed; shown as plain text
  };
  for (const auto& c : cases) EXPECT_EQ(CleanPlayerName(c.typed), c.kept) << c.typed;
}

// Both places that show the name must have rich text off; otherwise the tags would be taken as
// formatting and vanish from the name. The avatar index is held to 0..7 on reading: 99 shows
// avatar7 and -4 shows avatar0.
TEST_F(MainMenuTest, NamesAreShownAsPlainTextAndTheAvatarIndexIsClampedWhereUsed) {
  OpenMenu(R"({"Login":1,"PlayerName":"<b>Bo</b>","PlayerAvatar":99})");
  for (const char* place : {"PlayerNameText[0]", "PlayerNameText[1]"}) {
    EXPECT_EQ(Find<Text>(place)->text, "<b>Bo</b>");
    EXPECT_FALSE(Find<Text>(place)->richText);
  }
  EXPECT_EQ(Find<Image>("PlayerAvatarImg[0]")->sprite, "avatar7");
  record().PlayerAvatar = -4;
  ReopenMenu();
  EXPECT_EQ(Find<Image>("PlayerAvatarImg[1]")->sprite, "avatar0");
  EXPECT_EQ(record().PlayerAvatar, -4) << "read clamped, never rewritten";
}

// Levels count from 0 and fill five pages of twenty, so the page is the unlocked level divided by
// 20 and held to 0..4: 79 gives page 3, 80 gives page 4, and 150 would give 7 but stays at 4.
TEST_F(MainMenuTest, TheLevelSelectOpensOnThePageOfTheHighestUnlockedLevel) {
  OpenMenu(R"({"Login":1})");
  const struct { int unlocked, page; } cases[] = {{0, 0}, {19, 0}, {20, 1}, {79, 3}, {80, 4}, {150, 4}, {-3, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.unlocked);
    record().UnlockedLevel = c.unlocked;
    ReopenMenu();
    ASSERT_EQ(Run("press GamePlayPress\nexpect inactive mainMenu\nexpect active LevelsMenu\n"), "");
    // Checks all five windows, so a page left active behind the right one fails as well.
    for (int page = 0; page < 5; ++page)
      EXPECT_EQ(Find<Panel>(Str("LevelWindows[", page, "]"))->gameObject().activeSelf(), page == c.page) << page;
    // Level n can be pressed when n is at most the unlocked level, which makes unlocked + 1 open
    // buttons: 20 for 19. The count stops at the 100 levels there are, and -3 opens none.
    int open = 0;
    for (const auto& button : menu().LevelButtons) open += button->interactable;
    EXPECT_EQ(open, std::clamp(c.unlocked + 1, 0, 100));
    EXPECT_EQ(Find<Text>("LevelPageText")->text, Str("Page ", c.page + 1, " / 5"));
    // An index out of range is only clamped for display; the profile keeps the 150 or the -3.
    EXPECT_EQ(record().UnlockedLevel, c.unlocked);
  }
  // The pages turn, and stop at both ends.
  ASSERT_EQ(Run("expect not-interactable PreviousLevelPage\npress NextLevelPage\nexpect active LevelWindows[1]\n"
                "press MainMenuPress\nexpect active mainMenu\nexpect inactive LevelsMenu\n"),
            "");
  // With level 80 unlocked the select opens on the last page, so the forward arrow is already
  // stopped. One page back holds levels 60 to 79, all of them open.
  record().UnlockedLevel = 80;
  ReopenMenu();
  ASSERT_EQ(Run("press GamePlayPress\nexpect not-interactable NextLevelPage\npress PreviousLevelPage\n"
                "expect active LevelWindows[3]\nexpect interactable SelectLevel(79)\n"),
            "");
}

// The profile starts with mode 0 and level 2, values that pressing level 3 would change, so
// finding them again shows that the refused press wrote nothing. The full second of waiting
// outlasts the pause before a scene change, so a delayed start would be noticed. OK leads back
// without the name page because this player has Login 1.
TEST_F(MainMenuTest, LevelModeNeedsTheNetworkAndWaitsItsShortPauseBehindTheLoadingScreen) {
  OpenMenu(R"({"Login":1,"UnlockedLevel":5,"GameMode":0,"SelectedLevel":2})");
  ASSERT_EQ(Run("net off\npress GamePlayPress\npress SelectLevel(3)\nexpect active InternetMessagePanel\n"
                "expect inactive loadingScreen\nwait 1\nexpect scene Menu\nexpect profile GameMode 0\n"
                "expect profile SelectedLevel 2\npress InternetOkPress\nexpect inactive InternetMessagePanel\n"
                "expect inactive LoginMenu\n"),
            "");
  // Level 6 is one past the unlocked 5. The pause is bracketed from both sides: after 0.15 s the
  // menu still runs, after 0.25 s the game does.
  ASSERT_EQ(Run("expect not-interactable SelectLevel(6)\nnet on\npress SelectLevel(3)\nexpect active loadingScreen\n"
                "expect profile GameMode 1\nexpect profile SelectedLevel 3\nwait 0.15\nexpect scene Menu\nwait 0.1\n"
                "expect scene GamePlay\n"),
            "");
}

// GameMode starts at 1 so that the expected 0 can only come from the press. The pause before the
// scene change lies between the same 0.15 s and 0.25 s as in level mode.
TEST_F(MainMenuTest, FreeModeNeedsNoNetworkAndShowsNoLoadingScreen) {
  OpenMenu(R"({"Login":1,"GameMode":1})");
  EXPECT_EQ(Run("net off\npress PlayFreeModeGame\nexpect profile GameMode 0\nexpect inactive loadingScreen\n"
                "wait 0.15\nexpect scene Menu\nwait 0.1\nexpect scene GamePlay\n"),
            "");
}

TEST_F(MainMenuTest, AnOfflineFirstStartShowsTheMessageAndItsOkAsksForTheName) {
  // Must come before the menu opens, because the message is expected from the opening itself, with
  // no button pressed.
  Device::SetNetworkOverride(false);
  OpenMenu();
  EXPECT_EQ(Run("expect active InternetMessagePanel\nexpect inactive LoginMenu\npress InternetOkPress\n"
                "expect active LoginMenu\nexpect inactive InternetMessagePanel\n"),
            "");
}

// The flag works once: opening the menu uses it and sets it back to 0, so the reopening below
// lands on the main page. Level 33 lies on page 33 / 20 = 1.
TEST_F(MainMenuTest, TheNextLevelButtonOpensTheLevelSelectOnce) {
  OpenMenu(R"({"Login":1,"showLevelsMenu":1,"UnlockedLevel":33})");
  EXPECT_EQ(Run("expect active LevelsMenu\nexpect inactive mainMenu\nexpect active LevelWindows[1]\n"
                "expect profile showLevelsMenu 0\n"),
            "");
  ReopenMenu();
  EXPECT_EQ(Run("expect active mainMenu\nexpect inactive LevelsMenu\n"), "");
}

// RateUsTurn counts the starts and begins again from 0 when the prompt shows. Over 25 starts that
// makes prompts at 10 and 20 and leaves a count of 5.
TEST_F(MainMenuTest, TheRatePromptComesEveryTenthStartUntilThePlayerRates) {
  OpenMenu(R"({"Login":1})");  // the first start
  std::vector<int> shownAt;
  for (int start = 2; start <= 25; ++start) {
    ReopenMenu();
    if (menu().RateUsPanel->activeSelf()) shownAt.push_back(start);
  }
  EXPECT_EQ(shownAt, (std::vector<int>{10, 20}));
  EXPECT_EQ(record().RateUsTurn, 5);

  // One short of ten, so the next opening shows the prompt. Ratings count from 0: Rating(2) lights
  // three stars and offers SubmitButton, while Rating(3) lights four and offers RateButton, which
  // leads to the store page.
  record().RateUsTurn = 9;
  ReopenMenu();
  ASSERT_EQ(Run("expect active RateUsPanel\nexpect inactive RateButton\nexpect inactive SubmitButton\n"
                "press Rating(2)\nexpect active SubmitButton\nexpect inactive RateButton\nexpect active Stars[2]\n"
                "expect inactive Stars[3]\npress Rating(3)\nexpect active RateButton\nexpect inactive SubmitButton\n"
                "expect active Stars[3]\nexpect inactive Stars[4]\npress RateButton\nexpect profile RateUs 1\n"
                "expect inactive RateUsPanel\n"),
            "");
  EXPECT_EQ(Device::lastOpenedUrl(), menu().addresses.storePage);
  // Thirty starts span three full rounds of ten, so a counter that ignored the rating would show
  // the prompt here.
  for (int start = 0; start < 30; ++start) {
    ReopenMenu();
    ASSERT_FALSE(menu().RateUsPanel->activeSelf()) << "never again after rating";
  }
}

TEST_F(MainMenuTest, FewStarsThankThePlayerAndAStarIndexBeyondTheFiveLightsThemAll) {
  OpenMenu(R"({"Login":1,"RateUsTurn":9})");
  auto* prompt = menu().RateUsPanel->GetComponent<rateus>();
  // Called directly to pass indexes outside 0..4: 9 lights every star and -1 puts them all out,
  // without reaching past the list.
  prompt->Rating(9);
  for (const auto& star : prompt->Stars) EXPECT_TRUE(star->activeSelf());
  prompt->Rating(-1);
  for (const auto& star : prompt->Stars) EXPECT_FALSE(star->activeSelf());
  // The way through SubmitButton also sets RateUs to 1, so a player who gave few stars counts as
  // having rated.
  EXPECT_EQ(Run("press Rating(0)\npress SubmitButton\nexpect profile RateUs 1\nexpect inactive RateUsPanel\n"
                "expect active ThankYouPanel\npress CloseThankYou\nexpect inactive ThankYouPanel\n"),
            "");
}

// SidePanel 1 means closed. Button 1 closes the panel and button 0, shown only while it is closed,
// opens it. Each half-second wait lets the slide finish before positions are read.
TEST_F(MainMenuTest, TheSidePanelKeepsItsStateAcrossStarts) {
  OpenMenu(R"({"Login":1})");
  auto* panel = menu().SidePanel->GetComponent<Panel>();
  ASSERT_EQ(Run("wait 0.5\nexpect onscreen RateUS\nexpect inactive sidePanelButton(0)\npress sidePanelButton(1)\n"
                "expect profile SidePanel 1\nwait 0.5\nexpect active sidePanelButton(0)\n"),
            "");
  EXPECT_EQ(menu().SidePanel->GetComponent<Animator>()->GetCurrentState().name, MainMenu::kSidePanelClosed);
  EXPECT_LT(panel->offset.x + panel->size.x, 1.0f) << "slid off the screen but for its tab";
  ReopenMenu();
  ASSERT_EQ(Run("wait 0.5\nexpect active sidePanelButton(0)\n"), "");
  // Looked up again, since the earlier pointer was taken from the menu as it stood before the
  // reopening.
  panel = menu().SidePanel->GetComponent<Panel>();
  EXPECT_LT(panel->offset.x + panel->size.x, 1.0f) << "closed again at the next start";
  EXPECT_EQ(Run("press sidePanelButton(0)\nexpect profile SidePanel 0\nwait 0.5\nexpect onscreen RateUS\n"), "");
}

TEST_F(MainMenuTest, TheLinksOpenTheirConfiguredAddresses) {
  OpenMenu(R"({"Login":1})");
  // The expected addresses come from the menu's own configuration, so changing one there does not
  // break this test.
  const MenuAddresses& a = menu().addresses;
  const struct {
    const char* button;
    std::string address;
  } cases[] = {{"RateUS", a.storePage},          {"MoreGames", a.developerPage}, {"Fb", a.socialPage},
               {"QuorinGames", a.otherGames[0]}, {"Ad1", a.otherGames[1]},       {"Ad4", a.otherGames[4]}};
  // The side panel needs this time to slide in before its buttons can be pressed.
  ASSERT_EQ(Run("wait 0.5"), "");
  for (const auto& c : cases) {
    ASSERT_EQ(Run(Str("press ", c.button)), "");
    EXPECT_EQ(Device::lastOpenedUrl(), c.address) << c.button;
  }
  EXPECT_EQ(record().RateUs, 1) << "rating from the side panel counts as rated";
}

// Kite3 serves as the probe: it must survive both the question and the cancel, and go only on the
// confirmation.
TEST_F(MainMenuTest, ErasingTheSettingsAsksFirst) {
  OpenMenu(R"({"Login":1})");
  EXPECT_EQ(
      Run("set setting Kite3 1\npress OpenUserProfile\nexpect inactive MenuInfo\npress clearPrefs\n"
          "expect active ClearPrefsPanel\nexpect setting Kite3 1\npress CancelClearPrefs\nexpect setting Kite3 1\n"
          "press clearPrefs\npress ConfirmClearPrefs\nexpect setting Kite3 absent\nexpect inactive ClearPrefsPanel\n"
          "press CloseUserProfile\nexpect active MenuInfo\n"),
      "");
}

TEST_F(MainMenuTest, PopUpsShownWhileTheGameStandsStillCanBeClosed) {
  OpenMenu(R"({"Login":1})");
  // At time scale 0 anything waiting on scaled time never finishes, so the closing cannot depend
  // on it. The scale must still be 0 afterwards: closing a pop-up does not set the game going.
  Time::setTimeScale(0.0f);
  menu().NoAdPopUpMessage->SetActive(true);
  EXPECT_EQ(Run("press CloseNoAdPopUp\nexpect inactive NoAdPopUpMessage\nexpect timescale 0\n"), "");
}

TEST_F(MainMenuTest, ExitAsksThenQuits) {
  OpenMenu(R"({"Login":1})");
  ASSERT_EQ(Run("press OpenExitPanel\nexpect active ExitPanel\npress CloseExitPanel\nexpect inactive ExitPanel\n"), "");
  // Read after opening and cancelling, so the request seen below can only come from exitPress.
  EXPECT_FALSE(Device::quitRequested());
  ASSERT_EQ(Run("press OpenExitPanel\npress exitPress\n"), "");
  EXPECT_TRUE(Device::quitRequested());
}

// Spin is set to 0 while the menu is open, so the badge has to follow the profile from frame to
// frame and not just at opening.
TEST_F(MainMenuTest, TheBadgesFollowTheProfile) {
  OpenMenu(R"({"Login":1,"Spin":2,"Gems":45})");
  EXPECT_EQ(Run("expect active spinTextImg\nexpect text SpinRemainsText \"2\"\nexpect text MainMenu.GemsText \"45\"\n"
                "set profile Spin 0\nframes 1\nexpect inactive spinTextImg\n"),
            "");
}

TEST_F(MainMenuTest, TheWheelAndTheShopOpenFromTheMainPage) {
  OpenMenu(R"({"Login":1})");
  EXPECT_EQ(
      Run("press OpenSpinWheel\nexpect onscreen StartSpin\npress CloseSpinWheel\npress ShopPress\nwait 0.3\n"
          "expect onscreen IndianFighterMenu\n"),
      "");
  EXPECT_FALSE(Log::Contains("no Music holder running")) << "the menu's music is the scene's holder";
}

}  // namespace
}  // namespace kf
