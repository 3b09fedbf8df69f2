/*
 * Drives an Animator through whole engine frames and checks which state it is in and how its clips
 * pose child objects. The fixture builds one controller and a hand with an arm; the tests set
 * parameters or call Play, advance frames of 1/60 s, then read the state name, the normalized time
 * and the arm's local pose. Parameter changes act when the next frame evaluates the transitions,
 * while Play switches at once. The later tests cover freezing, resetting on enable, wrong
 * parameters, numeric conditions and a rig layer that bends the pose after the animation.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/animation/Animator.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"
#include "engine/animation/RigLayer.h"
#include "engine/scene/Time.h"

namespace kf {
namespace {

// Sixty frames make one second, so 15 frames are a quarter of the 1 s swing and half of the 0.5 s
// bounce.
constexpr float kFrame = 1.0f / 60.0f;

/// Degrees of a child's local rotation about +z (the swing axis of the fixture).
float SwingDegrees(const Transform& t) {
  // A turn by angle a about z has z = sin(a/2) and w = cos(a/2), so twice the arctangent gives a
  // back with its sign. For 30 degrees z is 0.259 and w is 0.966. This holds only while the
  // rotation is purely about z.
  const glm::quat q = t.localRotation();
  return glm::degrees(2.0f * std::atan2(q.z, q.w));
}

// A hand with an arm: "idle" swings the arm, "swoop" bounces it, "hit" is a one-shot that returns
// to idle when it has played through.
class AnimationTest : public ::testing::Test {
 protected:
  AnimationTest() {
    Log::Clear();
    auto controller = std::make_shared<AnimatorController>();
    // The clips find the arm by its object name, so "Arm" here must match the child created below.
    // The way from "hit" back to "idle" has no condition, just an exit time of 1.0, which is one
    // full pass of the 0.5 s pulse.
    controller->AddState("idle", AnimationClip::Swing("swing", "Arm", {0, 0, 1}, 30.0f, 1.0f))
        .AddState("swoop", AnimationClip::Bounce("bounce", "Arm", 2.0f, 0.5f))
        .AddState("hit", AnimationClip::Pulse("pulse", "Arm", 0.5f, 0.5f, false))
        .AddParameter("swooping", AnimatorParameterType::Bool)
        .AddParameter("hit", AnimatorParameterType::Trigger)
        .AddTransition("idle", "swoop", {{"swooping", ConditionMode::If}})
        .AddTransition("swoop", "idle", {{"swooping", ConditionMode::IfNot}})
        .AddTransition("", "hit", {{"hit", ConditionMode::If}})
        .AddTransition("hit", "idle", {}, true, 1.0f);
    hand = world().CreateObject("Hand");
    arm = &world().CreateObject("Arm", &hand->transform())->transform();
    animator = hand->AddComponent<Animator>(controller);
  }
  World& world() { return engine.world(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.AdvanceFrame(kFrame);
  }
  std::string State() const { return animator->GetCurrentState().name; }

  Engine engine;
  GameObject* hand = nullptr;
  Transform* arm = nullptr;
  Animator* animator = nullptr;
};

TEST_F(AnimationTest, BoolParameterMovesBetweenStatesBothWays) {
  Frames(3);
  EXPECT_EQ(State(), "idle");
  animator->SetBool("swooping", true);
  Frames(1);
  EXPECT_EQ(State(), "swoop");
  Frames(5);
  EXPECT_EQ(State(), "swoop") << "a held bool keeps the state";
  // The hash addresses the same parameter as the name does.
  animator->SetBool(Animator::StringToHash("swooping"), false);
  Frames(1);
  EXPECT_EQ(State(), "idle");
  // The frame that takes a transition leaves the new state at time 0; its clip moves on from the
  // following frame. Tests that count frames after a transition rely on this.
  EXPECT_NEAR(animator->GetCurrentState().normalizedTime, 0.0f, 1e-6f) << "a transition enters at the start";
}

TEST_F(AnimationTest, TriggerFiresOnceAndExitTimeReturns) {
  Frames(2);
  animator->SetTrigger("hit");
  EXPECT_TRUE(animator->GetBool("hit"));
  Frames(1);
  EXPECT_EQ(State(), "hit");
  EXPECT_FALSE(animator->GetBool("hit")) << "the transition uses the trigger up";
  Frames(20);  // 1/3 s: the 0.5 s clip is not over
  EXPECT_EQ(State(), "hit");
  // 20 + 15 frames are 0.58 s, past the 0.5 s clip.
  Frames(15);
  EXPECT_EQ(State(), "idle") << "the exit-time transition leaves after one clip length";

  // Set and reset fall between two frames, so no transition gets to see the trigger.
  animator->SetTrigger("hit");
  animator->ResetTrigger("hit");
  Frames(2);
  EXPECT_EQ(State(), "idle") << "a reset trigger fires nothing";
}

TEST_F(AnimationTest, PlayRestartsTheStateEvenWhenAlreadyInIt) {
  // Without the held bool the transition from "swoop" to "idle" would fire on the next frame and
  // undo the Play.
  animator->SetBool("swooping", true);
  animator->Play("swoop");
  EXPECT_EQ(State(), "swoop");
  // 12 frames are 0.2 s, which is 0.4 of the 0.5 s clip, so the drop to 0 after the second Play is
  // a real restart.
  Frames(12);
  EXPECT_GT(animator->GetCurrentState().normalizedTime, 0.3f);
  animator->Play("swoop");
  EXPECT_FLOAT_EQ(animator->GetCurrentState().normalizedTime, 0.0f);
  Frames(1);
  EXPECT_NEAR(animator->GetCurrentState().normalizedTime, kFrame / 0.5f, 1e-5f);

  // An unknown name is logged and leaves the current state playing.
  animator->Play("no such state");
  EXPECT_EQ(State(), "swoop");
  EXPECT_TRUE(Log::Contains("no state \"no such state\""));
}

TEST_F(AnimationTest, SampleClipsPoseTheChildOverTime) {
  Frames(15);  // a quarter of the 1 s swing: full swing
  EXPECT_NEAR(SwingDegrees(*arm), 30.0f, 0.5f);
  Frames(30);  // three quarters: full swing the other way
  EXPECT_NEAR(SwingDegrees(*arm), -30.0f, 0.5f);
  Frames(15);  // one loop: back at rest
  EXPECT_NEAR(SwingDegrees(*arm), 0.0f, 0.5f);

  animator->SetBool("swooping", true);
  // This frame is spent on the transition and enters the bounce at time 0, so the 15 after it land
  // exactly on the top of the hop.
  Frames(1);
  Frames(15);  // half of the 0.5 s bounce: the top of the hop
  EXPECT_NEAR(arm->localPosition().y, 2.0f, 0.01f);

  // A clip that does not loop holds its last pose: a felled tree stays down.
  auto felling = std::make_shared<AnimatorController>();
  // The turn grows with the square of the time: at 0.25 of 0.5 s it stands at 90 * 0.5 * 0.5 =
  // 22.5 degrees.
  felling->AddState("TreeCutAnim", AnimationClip::Turn("fall", "Trunk", {0, 0, 1}, 0.0f, 90.0f, 0.5f));
  GameObject* tree = world().CreateObject("Tree");
  Transform* trunk = &world().CreateObject("Trunk", &tree->transform())->transform();
  tree->AddComponent<Animator>(felling);
  Frames(15);
  EXPECT_NEAR(SwingDegrees(*trunk), 22.5f, 0.5f) << "half the time, a quarter of the way: the fall gathers speed";
  Frames(45);
  EXPECT_NEAR(SwingDegrees(*trunk), 90.0f, 1e-3f);
  // The normalized time keeps counting after the pose has stopped: 60 frames are 1 s, two lengths
  // of the 0.5 s clip.
  EXPECT_GT(tree->GetComponent<Animator>()->GetCurrentState().normalizedTime, 1.9f);

  // Two legs in one clip, swinging against each other.
  auto walking = std::make_shared<AnimatorController>();
  walking->AddState("walk", AnimationClip::Combine("walk", {AnimationClip::Swing("l", "LegL", {0, 0, 1}, 20.0f, 1.0f),
                                                            AnimationClip::Swing("r", "LegR", {0, 0, 1}, -20.0f, 1.0f)}));
  GameObject* walker = world().CreateObject("Walker");
  Transform* left = &world().CreateObject("LegL", &walker->transform())->transform();
  Transform* right = &world().CreateObject("LegR", &walker->transform())->transform();
  walker->AddComponent<Animator>(walking);
  Frames(15);
  EXPECT_NEAR(SwingDegrees(*left), 20.0f, 0.5f);
  EXPECT_NEAR(SwingDegrees(*right), -20.0f, 0.5f);
}

// Four ways to stop an animation, each of which must hold both the pose and the time and then
// carry on. Each case undoes its own freeze, or the next one would start from a stopped animator.
TEST_F(AnimationTest, FrozenPoseWhenStoppedDisabledOrPaused) {
  struct Case {
    const char* name;
    std::function<void()> freeze;
    std::function<void()> thaw;
  };
  const Case cases[] = {
      {"speed 0", [this] { animator->speed = 0.0f; },
       [this] { animator->speed = 1.0f; }},
      {"disabled", [this] { animator->SetEnabled(false); },
       [this] { animator->SetEnabled(true); }},
      {"object inactive", [this] { hand->SetActive(false); },
       [this] { hand->SetActive(true); }},
      {"time scale 0", [] { Time::setTimeScale(0.0f); },
       [] { Time::setTimeScale(1.0f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    animator->Play("idle");
    // 6 frames are 0.1 s into the swing, about 30 * sin(36 degrees) = 17.6 degrees. The arm is
    // well away from rest, so a pose that was reset rather than held would show.
    Frames(6);
    const float pose = SwingDegrees(*arm);
    const float time = animator->GetCurrentState().normalizedTime;
    c.freeze();
    Frames(10);
    EXPECT_FLOAT_EQ(SwingDegrees(*arm), pose);
    EXPECT_FLOAT_EQ(animator->GetCurrentState().normalizedTime, time);
    c.thaw();
    Frames(1);
    EXPECT_GT(animator->GetCurrentState().normalizedTime, time) << "it carries on from where it stood";
  }
}

// The counterpart of the disabled and inactive cases above, with the flag turned off. The state
// must be back at "idle" with no frame in between, whether the component or its object was
// switched.
TEST_F(AnimationTest, WithoutKeepingItsStateEveryEnableStartsFromTheFirstState) {
  animator->keepStateOnDisable = false;
  for (const std::function<void(bool)>& turn :
       {std::function<void(bool)>([this](bool on) { animator->SetEnabled(on); }),
        std::function<void(bool)>([this](bool on) { hand->SetActive(on); })}) {
    animator->SetTrigger("hit");
    Frames(10);
    ASSERT_EQ(State(), "hit");
    turn(false);
    turn(true);
    EXPECT_EQ(State(), "idle");
    EXPECT_FLOAT_EQ(animator->GetCurrentState().normalizedTime, 0.0f);
  }
}

TEST_F(AnimationTest, UnknownParameterIsReportedOnceAndIgnored) {
  for (int i = 0; i < 5; ++i) animator->SetBool("Fly", true);
  // Ignored as well: were the bool set by this, the next frame would move to "swoop".
  animator->SetFloat("swooping", 2.0f);  // the wrong type
  Frames(1);
  EXPECT_EQ(State(), "idle");
  EXPECT_FALSE(animator->GetBool("Fly"));
  int lines = 0;
  // Each matching line adds one, so five calls with the same unknown name must leave a single line
  // in the log.
  for (const LogLine& line : Log::Lines()) lines += line.text.find("no parameter Fly") != std::string::npos;
  EXPECT_EQ(lines, 1);
  EXPECT_TRUE(Log::Contains("SetFloat on the bool parameter"));
}

TEST_F(AnimationTest, IntAndFloatConditionsCompareWithTheThreshold) {
  auto controller = std::make_shared<AnimatorController>();
  controller->AddState("slow", AnimationClip::Pulse("p", "", 0.1f, 1.0f))
      .AddState("fast", AnimationClip::Pulse("p", "", 0.1f, 1.0f))
      .AddParameter("flySpeed", AnimatorParameterType::Float)
      .AddParameter("gear", AnimatorParameterType::Int, 1)
      .AddTransition("slow", "fast", {{"flySpeed", ConditionMode::Greater, 0.5f}, {"gear", ConditionMode::Equals, 2}})
      .AddTransition("fast", "slow", {{"flySpeed", ConditionMode::Less, 0.5f}});
  // The new controller brings its own parameters: "gear" is 1 from the start, so a "flySpeed" of
  // 0.8 above 0.5 isn't enough until "gear" becomes 2.
  animator->SetController(controller);
  EXPECT_EQ(animator->GetInteger("gear"), 1) << "parameters start at their defaults";
  animator->SetFloat("flySpeed", 0.8f);
  Frames(1);
  EXPECT_EQ(State(), "slow") << "both conditions must hold";
  animator->SetInteger("gear", 2);
  Frames(1);
  EXPECT_EQ(State(), "fast");
  animator->SetFloat("flySpeed", 0.2f);
  Frames(1);
  EXPECT_EQ(State(), "slow");
}

TEST_F(AnimationTest, RigLayerPosesOnlyWhileSwitchedOn) {
  auto* rig = hand->AddComponent<RigBuilder>();
  const glm::quat held = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
  rig->layers.push_back(RigLayer::HoldRotation("hold line", "Arm", held));
  animator->speed = 0.0f;  // the animation holds the arm at rest; only the rig moves it

  rig->SetLayerActive(0, false);
  Frames(3);
  EXPECT_NEAR(SwingDegrees(*arm), 0.0f, 1e-3f) << "a layer switched off does not pose";

  rig->SetLayerActive(0, true);
  Frames(1);
  EXPECT_NEAR(SwingDegrees(*arm), 90.0f, 1e-2f);

  // Halfway from the animation's 0 degrees to the held 90 is 45. Blending from the 90 left by the
  // last frame would give 90 again, so the animation has to pose first and the rig after it.
  rig->layers[0].weight = 0.5f;
  animator->Play("idle");  // the animation puts the arm back at rest each frame; the rig bends it halfway
  Frames(1);
  EXPECT_NEAR(SwingDegrees(*arm), 45.0f, 1e-2f);

  rig->SetLayerActive(3, true);
  EXPECT_TRUE(Log::Contains("has no layer 3"));
}

}  // namespace
}  // namespace kf
