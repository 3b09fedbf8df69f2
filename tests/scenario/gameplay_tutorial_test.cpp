// The walk-through a new profile meets in the gameplay scene, played headless with the player's
// own controls: every step in turn with one control more and one arrow beside it, the restart
// after the kite touches the ground, the end through the farm panel, and the guided first fight
// with its count; after it the fights drain again.
#include <gtest/gtest.h>

#include <string>

#include "TestSupport.h"
#include "core/SceneNames.h"
#include "engine/scene/Time.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UILayout.h"
#include "kite/SPGameManager.h"
#include "kite/TutorialArrow.h"
#include "kite/TutorialManagerGP.h"
#include "scenes/Scenes.h"

namespace kf {
namespace {

class GamePlayTutorialTest : public test::GameTest {
 protected:
  void SetUp() override {
    RegisterGameScenes(world());
    world().LoadSceneNow(kGamePlayScene);  // a new profile: the walk-through is not done
    Frames(2);
  }
  std::string Run(const std::string& text) { return RunScript(text, "tutorial"); }
  TutorialManagerGP& tutorial() { return *TutorialManagerGP::instance.get(); }
  SPGameManager& manager() { return *SPGameManager::instance.get(); }

  /// The arrows that are not on their way out.
  std::vector<TutorialArrow*> Arrows() {
    std::vector<TutorialArrow*> alive;
    for (TutorialArrow* arrow : world().FindObjectsOfType<TutorialArrow>(/*includeInactive=*/true))
      if (!arrow->gameObject().destroyPending()) alive.push_back(arrow);
    return alive;
  }
  /// What differs from step `i`: its instruction, its control on screen, the later ones hidden
  /// (and the earlier ones shown, but for the walking controls while the kite is out), one arrow
  /// and that one beside control i. Empty when it is all as it should be.
  std::string NotAtStep(int i) {
    std::string wrong;
    TutorialManagerGP& t = tutorial();
    if (t.step() != i) wrong += Str("the step is ", t.step(), "; ");
    if (t.TutorialTxt->text != t.CommondTxts[static_cast<size_t>(i)]) wrong += "the text is \"" + t.TutorialTxt->text + "\"; ";
    for (int k = 0; k <= TutorialManagerGP::kCutButton; ++k) {
      const GameObject& control = *t.Controls[static_cast<size_t>(k)];
      const bool walkingWhileFlying = k <= 1 && manager().flying();
      if (walkingWhileFlying || control.activeSelf() == (k <= i)) continue;
      wrong += Str("control ", k, " (", control.name, ") is ", control.activeSelf() ? "shown" : "hidden", "; ");
    }
    if (!t.Controls[static_cast<size_t>(i)]->activeInHierarchy() && !(i <= 1 && manager().flying()))
      wrong += "its control is not on screen; ";
    wrong += OneArrowBeside(*t.Controls[static_cast<size_t>(i)]);
    return wrong;
  }
  std::string OneArrowBeside(GameObject& control) {
    const std::vector<TutorialArrow*> arrows = Arrows();
    if (arrows.size() != 1) return Str(arrows.size(), " arrows; ");
    Transform* parent = arrows[0]->transform().parent();
    return parent && &parent->gameObject() == &control ? "" : "the arrow is not beside " + control.name + "; ";
  }
  static std::string SavedFile() {
    std::string text;
    Storage::ReadText(PlayerData::SavePath(), text);
    return text;
  }
  glm::vec3 CharacterAt() { return manager().TpsPlayer->transform().position(); }
  /// Whether the widget named `above` is drawn after (over) the one named `below`.
  bool DrawnOver(const char* above, const char* below) {
    UILayout layout;
    layout.Collect(world(), 1280, 720);
    int a = -1, b = -1;
    for (size_t i = 0; i < layout.widgets().size(); ++i) {
      const std::string& name = layout.widgets()[i].widget->gameObject().name;
      if (name == above) a = static_cast<int>(i);
      if (name == below) b = static_cast<int>(i);
    }
    EXPECT_TRUE(a >= 0 && b >= 0) << above << " or " << below << " is not drawn";
    return a > b;
  }
};

TEST_F(GamePlayTutorialTest, ANewProfileIsWalkedThroughEveryStepThenGuidedThroughItsFirstFight) {
  ASSERT_TRUE(world().Find("Tutorial"));
  EXPECT_EQ(NotAtStep(0), "") << "the scene starts";
  EXPECT_EQ(Run("expect inactive OfflineScorePanel"), "") << "a new player is greeted by the walk-through alone";
  ASSERT_EQ(Run("axis Vertical 1 0.5"), "");
  EXPECT_EQ(NotAtStep(1), "") << "walked";

  // The walking axes held through the launch neither walk the character nor pass a step.
  ASSERT_EQ(Run("press StartFlyingPress\nwait 0.1"), "");
  const glm::vec3 launchedFrom = CharacterAt();
  ASSERT_EQ(Run("axis Vertical 1 1.5"), "");
  EXPECT_LT(glm::distance(CharacterAt(), launchedFrom), 0.05f) << "the character walks with the kite out";
  EXPECT_EQ(NotAtStep(1), "") << "walking input during the launch";
  ASSERT_EQ(Run("wait 0.5"), "");
  EXPECT_EQ(NotAtStep(2), "") << "launched";

  // Let-out held at the longest line fires its hook every step: one step, no further.
  ASSERT_EQ(Run("hold Dheel 6"), "");
  EXPECT_EQ(NotAtStep(3), "") << "let out to the end";
  ASSERT_EQ(Run("hold MoveCheck 0.5"), "");
  EXPECT_EQ(NotAtStep(4), "") << "swooped";
  ASSERT_EQ(Run("press CameraToggle"), "");
  EXPECT_EQ(NotAtStep(4), "") << "the far view is not the first view";
  ASSERT_EQ(Run("press CameraToggle"), "");
  EXPECT_EQ(NotAtStep(5), "") << "back to the first view";
  ASSERT_EQ(Run("hold Kheench 3"), "");
  EXPECT_EQ(NotAtStep(6), "") << "pulled in to the end";
  ASSERT_EQ(Run("press PlayerMoveBtn"), "");
  EXPECT_EQ(NotAtStep(7), "") << "walking again";
  // Walking at the last step moves nothing further, nor does a step asked for past it.
  ASSERT_EQ(Run("axis Horizontal 1 0.5"), "");
  for (int extra = 0; extra < 3; ++extra) tutorial().NextCommond();
  EXPECT_EQ(NotAtStep(7), "") << "past the last step";

  Ref<GameObject> walkThrough(&tutorial().gameObject());
  ASSERT_EQ(Run("press OpenFactoriesManagerUI\nexpect active FactoriesManagerUIPanel"), "");
  EXPECT_NE(SavedFile().find("\"TutotialCompleted\":true"), std::string::npos) << "saved at once";
  EXPECT_EQ(tutorial().TutorialTxt->text, tutorial().CommondTxts[TutorialManagerGP::kFinishedText]);
  EXPECT_TRUE(Arrows().empty());
  ASSERT_EQ(Run("wait 2.9"), "");
  EXPECT_TRUE(walkThrough) << "reloaded before three seconds";
  ASSERT_EQ(Run("wait 0.2\nexpect inactive Tutorial\nexpect active StartFlyingPress\nexpect active ShowSettingPanel"), "");
  EXPECT_FALSE(walkThrough) << "not reloaded after three seconds";

  // The first fight: no drain, the count of presses left beside the cut button.
  ASSERT_EQ(Run("teleport Opponent1\naxis Vertical 1 1.5\npress StartFlyingPress\nwait 2.5\nengage Opponent1\n"
                "expect active Tutorial\nexpect text CountTxt \"7\"\nexpect onscreen PeachButton"),
            "");
  EXPECT_EQ(tutorial().TutorialTxt->text, tutorial().CommondTxts[TutorialManagerGP::kGuidedFightText]);
  EXPECT_EQ(OneArrowBeside(*tutorial().Controls[TutorialManagerGP::kCutButton]), "");
  for (int press = 1; press <= 6; ++press)
    ASSERT_EQ(Run(Str("press PeachButton\nwait 0.5\nexpect text CountTxt \"", 7 - press, "\"\nexpect value StrengthSlider 150")), "")
        << "press " << press;
  ASSERT_EQ(Run("press PeachButton\nexpect inactive Tutorial\nexpect inactive CountTxt\nexpect profile TotalKiteCut 1"), "");
  EXPECT_EQ(tutorial().CountTxt->text, "0") << "the seventh press";
  EXPECT_NE(SavedFile().find("\"TotalKiteCut\":1"), std::string::npos);
  EXPECT_TRUE(Arrows().empty());

  // The next fight drains.
  ASSERT_EQ(Run("hold Kheench 3\nwait 0.5\npress PlayerMoveBtn\nteleport Opponent3\naxis Vertical 1 1.5\n"
                "press StartFlyingPress\nwait 2.5\nengage Opponent3\nwait 0.5\nexpect inactive Tutorial"),
            "");
  auto* bar = world().Find("StrengthSlider")->GetComponent<Slider>();
  EXPECT_LT(bar->value(), 140.0f) << "the second fight does not drain";
}

TEST_F(GamePlayTutorialTest, AGroundContactShowsItsTextAndStartsAgainAfterThreeSeconds) {
  ASSERT_EQ(Run("axis Vertical 1 0.5\npress StartFlyingPress\nwait 2.5\nhold Dheel 6"), "");
  ASSERT_EQ(NotAtStep(3), "");
  Ref<GameObject> walkThrough(&tutorial().gameObject());
  // Swooping round the hand takes the kite down to the grass.
  auto* swoop = world().Find("MoveCheck")->GetComponent<HoldButton>();
  swoop->Press();
  double crashedAt = -1;
  for (int frame = 0; frame < 60 * 10 && crashedAt < 0; ++frame) {
    Frames(1);
    if (tutorial().restarting()) crashedAt = Time::time();
  }
  ASSERT_GE(crashedAt, 0.0) << "the kite never touched the ground";
  EXPECT_EQ(tutorial().TutorialTxt->text, tutorial().CommondTxts[TutorialManagerGP::kGroundHitText]);
  for (const Ref<GameObject>& control : tutorial().Controls) EXPECT_FALSE(control->activeSelf()) << control->name;
  EXPECT_TRUE(Arrows().empty());
  // Every hook is ignored while it restarts: walking would be the first step's.
  ASSERT_EQ(Run("axis Vertical 1 1"), "");
  EXPECT_EQ(tutorial().step(), 0);
  EXPECT_FALSE(tutorial().Controls[1]->activeSelf());
  EXPECT_FALSE(manager().GameOverMenu->activeSelf()) << "a crash in the walk-through is no game over";
  while (Time::time() < crashedAt + 2.9) Frames(1);
  EXPECT_TRUE(walkThrough) << "reloaded before three seconds";
  Seconds(0.2);
  EXPECT_FALSE(walkThrough) << "not reloaded after three seconds";
  ASSERT_EQ(Run("expect active Tutorial"), "");
  EXPECT_EQ(NotAtStep(0), "") << "the reloaded scene";
}

// Shown again, the walk-through starts over with one arrow; a first fight in the middle of it is
// guided and the walk-through goes on from its step after the cut, its arrow moved back.
TEST_F(GamePlayTutorialTest, AFirstFightMidWayIsGuidedAndTheWalkThroughGoesOnWithOneArrow) {
  ASSERT_EQ(Run("axis Vertical 1 0.5"), "");
  ASSERT_EQ(NotAtStep(1), "");
  tutorial().gameObject().SetActive(false);
  tutorial().gameObject().SetActive(true);
  Frames(1);
  EXPECT_EQ(NotAtStep(0), "") << "shown again";

  ASSERT_EQ(Run("teleport Opponent1\naxis Vertical 1 1.5\npress StartFlyingPress\nwait 2.5\nhold Dheel 6\n"
                "hold MoveCheck 0.5\npress CameraToggle\npress CameraToggle"),
            "");
  ASSERT_EQ(NotAtStep(5), "");
  ASSERT_EQ(Run("engage Opponent1\nexpect text CountTxt \"7\""), "");
  const int step = tutorial().step();  // the engagement may pull the line in to its shortest
  EXPECT_EQ(OneArrowBeside(*tutorial().Controls[TutorialManagerGP::kCutButton]), "");
  ASSERT_EQ(Run("press PeachButton\npress PeachButton\npress PeachButton\npress PeachButton\npress PeachButton\n"
                "press PeachButton\npress PeachButton\nexpect profile TotalKiteCut 1\nexpect inactive CountTxt"),
            "");
  ASSERT_EQ(Run("expect active Tutorial"), "") << "the walk-through vanished with the fight";
  EXPECT_EQ(NotAtStep(step), "") << "after the cut";
  ASSERT_EQ(Run("hold Kheench 3\npress PlayerMoveBtn"), "");
  EXPECT_EQ(NotAtStep(7), "");
}

// The farm panel ends the walk-through from any step; once finished no hook moves it.
TEST_F(GamePlayTutorialTest, OpeningTheFarmMidWayCompletesTheWalkThroughAndReloadsWithoutIt) {
  ASSERT_EQ(Run("axis Vertical 1 0.5\npress StartFlyingPress\nwait 2.5\nhold Dheel 6"), "");
  ASSERT_EQ(NotAtStep(3), "");
  ASSERT_EQ(Run("press PausePress\nwait 0.3"), "");
  EXPECT_TRUE(DrawnOver("PauseMenu", "TutorialCard")) << "the card lies on the pause menu";
  ASSERT_EQ(Run("press ResumePress"), "");
  manager().OpenFactoriesManagerUI();
  EXPECT_TRUE(DrawnOver("TutorialCard", "FactoriesManagerUIPanel")) << "the closing words are under the farm";
  EXPECT_TRUE(tutorial().finished());
  EXPECT_NE(SavedFile().find("\"TutotialCompleted\":true"), std::string::npos) << "saved at once";
  EXPECT_EQ(tutorial().TutorialTxt->text, tutorial().CommondTxts[TutorialManagerGP::kFinishedText]);
  EXPECT_TRUE(Arrows().empty());
  ASSERT_EQ(Run("expect active FactoriesManagerUIPanel\npress chatBox(FactoriesManagerUIPanel)\nhold MoveCheck 0.5\n"
                "expect inactive CameraToggle"),
            "");
  EXPECT_EQ(tutorial().step(), 3);
  ASSERT_EQ(Run("wait 2.2\nexpect active Tutorial\nwait 0.5\nexpect inactive Tutorial\nexpect active StartFlyingPress"), "");
}

// The card and the arrows lie on no control at either window size, at any step, and the card's
// longest instruction fits it at full size with a stand-in font of half-height characters.
TEST_F(GamePlayTutorialTest, TheCardAndTheArrowsCoverNoControl) {
  const char* steps[] = {"", "axis Vertical 1 0.5", "press StartFlyingPress\nwait 2.5", "hold Dheel 6",
                         "hold MoveCheck 0.5", "press CameraToggle\npress CameraToggle", "hold Kheench 3",
                         "press PlayerMoveBtn"};
  for (int step = 0; step <= TutorialManagerGP::kLastStep; ++step) {
    ASSERT_EQ(Run(steps[step]), "") << step;
    ASSERT_EQ(NotAtStep(step), "");
    for (const glm::vec2 size : {glm::vec2(1280, 720), glm::vec2(800, 480)}) {
      UILayout layout;
      layout.Collect(world(), size.x, size.y);
      const ScreenRect card = layout.RectOf(*world().Find("TutorialCard")->GetComponent<Widget>());
      const ScreenRect arrow = layout.RectOf(*Arrows().front()->GetComponent<Widget>());
      for (const PlacedWidget& placed : layout.widgets()) {
        if (!placed.widget->raycastTarget || placed.widget->stretchX || placed.modal) continue;
        const ScreenRect& c = placed.bounds;
        auto meets = [&c](const ScreenRect& r) { return r.x < c.x + c.w && c.x < r.x + r.w && r.y < c.y + c.h && c.y < r.y + r.h; };
        const std::string& name = placed.widget->gameObject().name;
        EXPECT_FALSE(meets(card)) << "the card lies on " << name << " at step " << step << ", " << size.x;
        EXPECT_FALSE(meets(arrow)) << "the arrow lies on " << name << " at step " << step << ", " << size.x;
      }
      EXPECT_TRUE(card.x >= 0 && card.y >= 0 && card.x + card.w <= size.x && card.y + card.h <= size.y);
      EXPECT_TRUE(arrow.x >= 0 && arrow.y >= 0 && arrow.x + arrow.w <= size.x && arrow.y + arrow.h <= size.y)
          << "the arrow leaves the screen at step " << step;
    }
  }
  const Text& box = *tutorial().TutorialTxt;
  auto halfWide = [](const std::string& text, float size, bool) { return 0.55f * size * static_cast<float>(text.size()); };
  for (const std::string& instruction : tutorial().CommondTxts) {
    const FittedText fitted = FitText({{instruction, glm::vec4(1), box.fontSize, true}}, box.fontSize, box.size.x,
                                      box.size.y, box.fit, box.minFontSize / box.fontSize, halfWide);
    EXPECT_FALSE(fitted.cut) << instruction;
    EXPECT_GE(fitted.scale * box.fontSize, box.minFontSize) << instruction;
  }
}

}  // namespace
}  // namespace kf
