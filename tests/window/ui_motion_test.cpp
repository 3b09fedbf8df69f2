// Widget clips played by a tween (and by an animator): the coin pop-up rising and fading, a
// wheel turning in steps, on game time that stands still at time scale 0 unless told otherwise.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Time.h"
#include "engine/ui/Tween.h"
#include "engine/ui/UI.h"
#include "engine/ui/WidgetClip.h"

namespace kf {
namespace {

// Fixture with a canvas and a pop-up text to animate. Tests move time either by running the game
// with Seconds and Frames, or by calling Advance on a tween for exact steps without frames.
class UiMotionTest : public test::GameTest {
 protected:
  UiMotionTest() {
    canvas = world().CreateObject("Canvas")->AddComponent<Canvas>();
    popup = world().CreateObject("CoinPopup", &canvas->transform())->AddComponent<Text>();
    popup->text = "+50";
  }
  // The time scale is global, so a test that stops time must not leave it stopped for the next
  // one.
  ~UiMotionTest() override { Time::setTimeScale(1.0f); }
  /// The "+N" pop-up: one second rising 80 px and fading out, destroyed at the end.
  void PlayPopup() {
    auto clip = AnimationClip::Combine("pop",
                                       {WidgetClip::Move("rise", "", {0, 0}, {0, -80}, 1.0f, Ease::Linear),
                                        WidgetClip::Fade("fade", "", 1.0f, 0.0f, 1.0f, Ease::Linear)},
                                       false);
    // The finishing call destroys the object that carries the tween, so the tween has to survive
    // this from inside its own callback.
    Tween::Of(popup->gameObject()).Play(clip, [this] {
      ++finished;
      world().Destroy(&popup->gameObject());
    });
  }

  Canvas* canvas = nullptr;
  Text* popup = nullptr;
  int finished = 0;
};

TEST_F(UiMotionTest, PopupRisesFadesEndsOnItsLastPoseAndIsGone) {
  // The raw popup pointer must not be read once the object is gone; this reference turns false
  // instead.
  Ref<Text> alive = popup;
  PlayPopup();
  Seconds(0.5);
  // The rise is 80 px a second, so one 60 Hz frame moves 1.33 px; the tolerance allows for about
  // one frame.
  EXPECT_NEAR(popup->offset.y, -40.0f, 1.5f);
  EXPECT_NEAR(popup->groupAlpha, 0.5f, 0.02f);
  EXPECT_TRUE(Tween::Of(popup->gameObject()).playing());
  Seconds(0.6);
  EXPECT_EQ(finished, 1);
  Frames(2);
  EXPECT_FALSE(alive) << "destroyed once it had faded";
  EXPECT_EQ(finished, 1) << "told once";
}

TEST_F(UiMotionTest, StandsStillAtTimeScaleZeroUnlessOnRealTime) {
  PlayPopup();
  Seconds(0.25);
  const glm::vec2 before = popup->offset;
  Time::setTimeScale(0.0f);
  Seconds(1.0);
  EXPECT_EQ(popup->offset, before);
  EXPECT_EQ(finished, 0);
  Tween::Of(popup->gameObject()).realTime = true;  // a pause screen's animation
  Seconds(0.25);
  // A quarter second before the stop and one after it make half the rise. The second spent at
  // scale zero is not caught up.
  EXPECT_NEAR(popup->offset.y, -40.0f, 1.5f);
}

TEST_F(UiMotionTest, WheelTurnsInStepsAndRestsOnEachOne) {
  auto* wheel = world().CreateObject("SpinWheel", &canvas->transform())->AddComponent<Image>();
  wheel->rotation = 90.0f;
  Tween& tween = Tween::Of(wheel->gameObject());
  int stops = 0;
  // Three steps of 45 degrees from 90, each 0.2 s of turning and 0.1 s of rest. The advances below
  // add up to 0.3 s a round: 0.1 is mid-turn, 0.25 is in the rest, and the last 0.05 ends it.
  tween.Play(WidgetClip::TurnInSteps("spin", "", 90.0f, 45.0f, 3, 0.2f, 0.1f), [&] { ++stops; });
  for (int step = 1; step <= 3; ++step) {
    tween.Advance(0.1f);
    EXPECT_GT(wheel->rotation, 90.0f + 45.0f * static_cast<float>(step - 1)) << "turning, step " << step;
    EXPECT_LT(wheel->rotation, 90.0f + 45.0f * static_cast<float>(step));
    tween.Advance(0.15f);  // into the rest after the step
    EXPECT_FLOAT_EQ(wheel->rotation, 90.0f + 45.0f * static_cast<float>(step)) << "resting, step " << step;
    tween.Advance(0.05f);
  }
  EXPECT_EQ(stops, 1);
  EXPECT_FLOAT_EQ(wheel->rotation, 225.0f);

  // A finished clip leaves the widget alone; the next one may start from the finishing call.
  wheel->rotation = 0.0f;
  tween.Advance(1.0f);
  EXPECT_FLOAT_EQ(wheel->rotation, 0.0f);
  tween.Play(WidgetClip::Turn("first", "", 0, 45, 0.2f),
             [&] { tween.Play(WidgetClip::Turn("second", "", 45, 90, 0.2f)); });
  tween.Advance(0.3f);
  // The second clip was started while the first was finishing, so ending the first must not mark
  // the tween as stopped.
  EXPECT_TRUE(tween.playing());
  tween.Advance(0.3f);
  EXPECT_FLOAT_EQ(wheel->rotation, 90.0f);
}

TEST_F(UiMotionTest, AnimatorPulsesAGiftWhileItIsReady) {
  auto* gift = world().CreateObject("GiftButton", &canvas->transform())->AddComponent<Button>();
  auto controller = std::make_shared<AnimatorController>();
  // Idle plays a clip that holds the scale at 1, so leaving a pulse half way puts the button back
  // to its normal size.
  controller->AddState("Idle", WidgetClip::Scale("rest", "", {1, 1}, {1, 1}, 0.1f))
      .AddState("Pulse", WidgetClip::Pulse("pulse", "", 0.2f, 1.0f))
      .AddParameter("ready", AnimatorParameterType::Bool)
      .AddTransition("Idle", "Pulse", {{"ready", ConditionMode::If}})
      .AddTransition("Pulse", "Idle", {{"ready", ConditionMode::IfNot}});
  auto* animator = gift->gameObject().AddComponent<Animator>(controller);
  Seconds(0.5);
  EXPECT_EQ(gift->scale, glm::vec2(1.0f));
  animator->SetBool("ready", true);
  Seconds(0.5);
  EXPECT_NEAR(gift->scale.x, 1.2f, 0.01f) << "half way through a pulse: at its largest";
  animator->SetBool("ready", false);
  Frames(2);
  EXPECT_EQ(gift->scale, glm::vec2(1.0f));
}

// A clip ends exactly on its target only if its ease gives 0 at the start and 1 at the end, even
// for the one that overshoots between.
TEST(EaseTest, EveryEaseRunsFromNothingToAll) {
  for (Ease e : {Ease::Linear, Ease::Out, Ease::In, Ease::InOut, Ease::OutBack}) {
    EXPECT_NEAR(Eased(e, 0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(Eased(e, 1.0f), 1.0f, 1e-6f);
  }
  EXPECT_GT(Eased(Ease::Out, 0.5f), 0.5f);
  EXPECT_LT(Eased(Ease::In, 0.5f), 0.5f);
  EXPECT_GT(Eased(Ease::OutBack, 0.8f), 1.0f) << "overshoots before it settles";
}

}  // namespace
}  // namespace kf
