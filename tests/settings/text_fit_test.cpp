// Every text fits its box in every language at the large and the small window size, measured with
// the game's own fonts and laid out as the window lays it out. On the settings, profile and intro
// screens texts are neither cut nor shrunk to below half their size, button labels keep 70 % of
// theirs, and every language's name fits the language drop-down; the menu's main page, pop-ups, level
// select and loading screen and the walk-through's card keep to the same; on the other screens of the menu
// and the gameplay scene no text is cut.
#include <gtest/gtest.h>

#include <cmath>

#include "TestSupport.h"
#include "core/SceneNames.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UIRenderer.h"
#include "kite/TutorialManagerGP.h"
#include "scenes/Scenes.h"
#include "settings/Localization.h"

namespace kf {
namespace {

// A text may shrink to half its size before it reads too small; a button's label to 70 %.
constexpr float kSmallestText = 0.5f;
constexpr float kSmallestLabel = 0.7f;
const glm::vec2 kWindows[] = {{1280, 720}, {800, 480}};

class TextFitTest : public test::GameTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ui.Init(false));
    ASSERT_TRUE(ui.fontLoaded()) << "the check measures with the game's font";
    RegisterGameScenes(world());
    PlayerDataManager::Record().TutotialCompleted = true;
  }
  void Load(const char* scene) {
    world().LoadSceneNow(scene);
    Frames(2);
  }
  /// Shows the (hidden) object, checks what is on screen, and hides it again.
  void CheckWith(const std::string& name, bool strict = true) {
    std::vector<GameObject*> found = world().FindAll(name, /*includeInactive=*/true);
    ASSERT_FALSE(found.empty()) << name;
    GameObject* shown = found.front();
    const bool was = shown->activeSelf();
    shown->SetActive(true);
    Frames(1);  // the texts that are set when they start
    Check(name, strict);
    shown->SetActive(was);
  }
  void Check(const std::string& where, bool strict = true) {
    for (const glm::vec2& window : kWindows) {
      UILayout layout;
      layout.Collect(world(), window.x, window.y);
      ui.BeginFrame(window.x, window.y, 1.0f, Engine::kHeadlessFrame);
      for (const PlacedWidget& placed : layout.widgets()) CheckWidget(placed, layout.scale(), where, window, strict);
      ui.EndFrame();
    }
  }
  void CheckWidget(const PlacedWidget& placed, float scale, const std::string& where, glm::vec2 window, bool strict) {
    Widget& w = *placed.widget;
    const std::string what = Str(Localization::CurrentLanguage(), " ", window.x, "x", window.y, " (", where, "): ",
                                 w.gameObject().name);
    if (auto* text = dynamic_cast<Text*>(&w); text && !text->text.empty()) {
      const FittedText& fitted = ui.LayOutText(*text, placed.rect);
      EXPECT_FALSE(fitted.cut) << what << " cuts \"" << text->text << "\"";
      if (strict) {
        EXPECT_GE(fitted.scale, kSmallestText) << what << " shrinks \"" << text->text << "\"";
      }
    }
    if (!strict) return;
    if (dynamic_cast<Button*>(&w) || dynamic_cast<HoldButton*>(&w)) {
      EXPECT_GE(ui.LabelScale(w, placed.rect), kSmallestLabel) << what << " shrinks its label";
    }
    if (auto* dropdown = dynamic_cast<Dropdown*>(&w)) {
      // The box shows the chosen option from a third of its height in, and the chevron takes its
      // right end.
      const ScreenRect& r = placed.rect;
      for (const std::string& option : dropdown->options) {
        Text probe;
        probe.text = option;
        probe.bold = true;
        probe.fontSize = r.h * 0.5f / scale;
        probe.fit = TextFit::Ellipsis;
        const ScreenRect room{r.x, r.y, r.w - r.h * 1.35f, r.h};
        EXPECT_FALSE(ui.LayOutText(probe, room).cut) << what << " has no room for \"" << option << "\"";
      }
    }
  }
  UIRenderer ui;
};

TEST_F(TextFitTest, EveryScreenInEveryLanguage) {
  for (const std::string& language : Localization::KnownLanguages()) {
    SCOPED_TRACE(language);
    SettingsStore::SetString("_language", language);
    Load(kMenuScene);
    ASSERT_EQ(Localization::CurrentLanguage(), language);
    Check("main page");
    CheckWith("SettingPanel");
    GameObject* settings = world().FindAll("SettingPanel", true).front();
    settings->SetActive(true);
    for (const char* note : {"settings.graphics_low_done", "settings.graphics_high_done"}) {
      world().FindAll("QualityPopUpText", true).front()->GetComponent<Text>()->text = Localization::Text(note);
      CheckWith("QualityPopUp");
    }
    settings->SetActive(false);
    CheckWith("ProfilePanel");
    CheckWith("RateUsPanel", false);
    for (const char* shown : {"LevelsMenu", "loadingScreen", "GiftPanel", "ClearPrefsPanel", "UserProfilePanel",
                              "ThankYouPanel", "ExitPanel", "LoginMenu", "MessagePanel", "InternetMessagePanel",
                              "NoAdPopUpMessage", "RewardAvailPanel"})
      CheckWith(shown);

    Load(kGamePlayScene);
    CheckWith("SettingPanel");
    Check("walking", false);
    // Every step of the walk-through on its card.
    // Every step of the walk-through on its card (it put itself away, the walk-through being done:
    // shown here without it running, so the text set stays).
    auto* tutorial = world().FindAll("Tutorial", true).front()->GetComponent<TutorialManagerGP>();
    tutorial->SetEnabled(false);
    tutorial->gameObject().SetActive(true);
    for (const std::string& step : tutorial->CommondTxts) {
      tutorial->TutorialTxt->text = step;
      CheckWith("TutorialCard");
    }
    tutorial->gameObject().SetActive(false);
    for (const char* shown : {"KiteControllsAry[0]", "KiteControllsAry[2]", "PeachButton", "KiteCollectedPanel",
                              "DogChaseBtn", "PauseMenu", "GameOverMenu", "GameCompleteMenu", "PlayerWinImg",
                              "OpponenWinImg", "MatchTieText", "PlayResultPanel", "TutorialInfoPanel",
                              "FactoriesManagerUIPanel", "KiteShopPanel", "NoAdPopUpMessage", "NotEnoughCashMenu",
                              "AdsShowWaitPanel"})
      CheckWith(shown, false);

    Load(kIntroScene);
    Check("first line");
    CheckWith("IntroCaption2");
    CheckWith("LoadingObj");
    if (HasFailure()) return;
  }
}

}  // namespace
}  // namespace kf
