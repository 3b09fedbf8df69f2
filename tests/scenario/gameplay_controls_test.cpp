// The gameplay scene's controls, view and sounds as a player meets them, headless: the joystick a
// finger drags walks the character, the kite stays stowed until the launch lifts it from the hand,
// no two controls lie on each other at the sizes the game runs at, and the footsteps, the fight's
// rub and the cut sound when they should and stop when they should.
#include <gtest/gtest.h>

#include <string>

#include "TestSupport.h"
#include "core/SceneNames.h"
#include "engine/animation/RigLayer.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/ui/UILayout.h"
#include "kite/PlayerRope.h"
#include "kite/SPGameManager.h"
#include "player/PlayerFootsteps.h"
#include "scenes/Scenes.h"

namespace kf {
namespace {

class GamePlayControlsTest : public test::GameTest {
 protected:
  void SetUp() override {
    RegisterGameScenes(world());
    ASSERT_EQ(Run("set profile TutotialCompleted 1"), "");
    world().LoadSceneNow(kGamePlayScene);
    Frames(2);
  }
  std::string Run(const std::string& text) { return RunScript(text, "controls"); }
  GameObject& Named(const char* name) {
    auto found = world().FindAll(name, /*includeInactive=*/true);
    EXPECT_EQ(found.size(), 1u) << name;
    return *found.front();
  }
  glm::vec3 PositionOf(const char* name) { return Named(name).transform().position(); }
  SPGameManager& manager() { return *SPGameManager::instance.get(); }
  PlayerRope& line() { return *manager().player->GetComponent<PlayerRope>(); }
  RigBuilder& rig() { return *manager().TpsPlayer->GetComponent<RigBuilder>(); }
  /// The kite's place in the frame of the hand it flies from.
  glm::vec3 KiteFromHand() {
    return Named("KiteHolder").transform().InverseTransformPoint(PositionOf("PlayerKite"));
  }
  /// The rig layers switched on, as a string of their numbers ("023").
  std::string RigLayersOn() {
    std::string on;
    for (size_t i = 0; i < rig().layers.size(); ++i)
      if (rig().layers[i].active) on += std::to_string(i);
    return on;
  }
  /// Every pair of things a finger can touch that lie on each other, on a screen of this size;
  /// and every one that reaches off it.
  std::string Overlaps(float width, float height) {
    UILayout layout;
    layout.Collect(world(), width, height);
    std::vector<const PlacedWidget*> targets;
    for (const PlacedWidget& placed : layout.widgets())
      if (placed.widget->raycastTarget && !placed.widget->stretchX && !placed.modal) targets.push_back(&placed);
    std::string found;
    const ScreenRect screen{0, 0, width, height};
    for (size_t i = 0; i < targets.size(); ++i) {
      const ScreenRect& a = targets[i]->bounds;
      const std::string& aName = targets[i]->widget->gameObject().name;
      if (!screen.Contains({a.x, a.y}) || !screen.Contains({a.x + a.w - 1, a.y + a.h - 1}))
        found += aName + " leaves the screen; ";
      for (size_t j = i + 1; j < targets.size(); ++j) {
        const Transform& bNode = targets[j]->widget->transform();
        if (bNode.IsChildOf(&targets[i]->widget->transform())) continue;  // a button on its own panel
        const ScreenRect& b = targets[j]->bounds;
        if (a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h)
          found += aName + " and " + bNode.gameObject().name + "; ";
      }
    }
    return found;
  }
  std::string OverlapsAtBothSizes() { return Overlaps(1280, 720) + Overlaps(800, 480); }
};

TEST_F(GamePlayControlsTest, AFingerOnTheJoystickWalksTheCharacterAndFlyingPutsItAway) {
  const glm::vec3 spawn = PositionOf("Player");
  ASSERT_EQ(Run("expect onscreen Joystick\ndrag Joystick 0 1 2"), "");
  const glm::vec3 walked = PositionOf("Player");
  EXPECT_GT(glm::length(glm::vec2(walked.x - spawn.x, walked.z - spawn.z)), 3.0f) << "the drag did not walk";
  EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f) << "lifting the finger leaves the stick pushed";
  Seconds(0.5);
  const glm::vec3 settled = PositionOf("Player");
  Seconds(0.5);
  EXPECT_LT(glm::distance(PositionOf("Player"), settled), 0.05f) << "the character walks on without a finger";

  // A half push to the right walks, and slower than the full push ran.
  const glm::vec3 before = PositionOf("Player");
  ASSERT_EQ(Run("drag Joystick 0.5 0 1"), "");
  const float sideways = glm::distance(PositionOf("Player"), before);
  EXPECT_GT(sideways, 0.5f);
  EXPECT_LT(sideways, glm::length(glm::vec2(walked.x - spawn.x, walked.z - spawn.z)) / 2.0f);

  EXPECT_EQ(Run("press StartFlyingPress\nexpect inactive Joystick\ndrag Joystick 0 1 1"),
            "controls:3: expected \"Joystick\" to be active, found it inactive");
}

TEST_F(GamePlayControlsTest, TheKiteIsStowedWhileWalkingAndEveryLaunchLiftsItFromTheHand) {
  for (int launch = 0; launch < 2; ++launch) {
    SCOPED_TRACE(launch);
    EXPECT_FALSE(Named("PlayerKite").activeInHierarchy()) << "the kite and its line show while walking";
    EXPECT_EQ(RigLayersOn(), "");
    ASSERT_EQ(Run("press StartFlyingPress\nframes 3\nexpect active FlyingAnimScene\nexpect inactive PlayerCamera"), "");
    EXPECT_LT(glm::length(KiteFromHand()), 1.5f) << "the launch does not start at the hand";
    EXPECT_EQ(RigLayersOn(), "1");
    ASSERT_EQ(Run("wait 1"), "");
    const float midway = KiteFromHand().y;
    ASSERT_EQ(Run("wait 1.1\nexpect inactive FlyingAnimScene\nexpect active KiteViewNear\n"
                  "expect active \"PlayerRope #0\""),
              "");
    EXPECT_GT(midway, 3.0f);
    EXPECT_NEAR(KiteFromHand().y, 12.0f, 0.5f) << "the launch does not end where the kite flies from";
    EXPECT_EQ(RigLayersOn(), "023");
    // Reeled in to the shortest line, the kite offers the walk back.
    ASSERT_EQ(Run("hold Kheench 1\nwait 0.5\npress PlayerMoveBtn\nexpect active Joystick\nexpect active PlayerCamera"),
              "");
  }
}

TEST_F(GamePlayControlsTest, NoTwoControlsLieOnEachOtherWalkingFlyingOrFighting) {
  manager().CheckForChaseBtn();  // the dog's button and the greeting, up at once
  ASSERT_EQ(Run("expect active OfflineScorePanel\nexpect active DogChaseBtn\nexpect inactive StrengthBar"), "");
  EXPECT_EQ(OverlapsAtBothSizes(), "") << "walking";
  ASSERT_EQ(Run("press StartFlyingPress\nwait 0.5"), "");
  EXPECT_EQ(OverlapsAtBothSizes(), "") << "launching";
  ASSERT_EQ(Run("wait 2\nexpect inactive StrengthBar"), "");
  EXPECT_EQ(OverlapsAtBothSizes(), "") << "flying";
}

TEST_F(GamePlayControlsTest, AFightShowsTheStrengthAndRubsTheLinesUntilTheCut) {
  ASSERT_EQ(Run("teleport Opponent1\naxis Vertical 1 1.5\npress StartFlyingPress\nwait 2.5\nexpect inactive StrengthBar"),
            "");
  EXPECT_FALSE(line().RubSound->isPlaying());
  ASSERT_EQ(Run("engage Opponent1\nexpect active StrengthBar\nexpect onscreen PeachButton"), "");
  EXPECT_EQ(OverlapsAtBothSizes(), "") << "fighting";
  Frames(1);
  EXPECT_TRUE(line().RubSound->isPlaying()) << "the lines rub silently";
  EXPECT_FALSE(line().CutSound->isPlaying());
  ASSERT_EQ(Run("press PeachButton\npress PeachButton\npress PeachButton\npress PeachButton\npress PeachButton\n"
                "press PeachButton"),
            "");
  EXPECT_FALSE(line().CutSound->isPlaying()) << "the cut sounds before the seventh press";
  ASSERT_EQ(Run("press PeachButton\nexpect inactive StrengthBar\nexpect profile Score 20"), "");
  EXPECT_TRUE(line().CutSound->isPlaying());
  Frames(1);
  EXPECT_FALSE(line().RubSound->isPlaying()) << "the rub outlasts the fight";
}

TEST_F(GamePlayControlsTest, FootstepsKeepThePaceOfTheStrideAndStopWithTheCharacter) {
  auto* steps = manager().TpsPlayer->GetComponent<PlayerFootsteps>();
  ASSERT_NE(steps, nullptr);
  ASSERT_EQ(Run("wait 1"), "");
  EXPECT_EQ(steps->stepsTaken(), 0) << "standing still makes footsteps";
  // The walk's stride is 0.8 s and the run's 0.52 s, two footfalls each.
  struct Pace {
    const char* push;
    int least, most;
  };
  for (const Pace& pace : {Pace{"0.3", 4, 6}, Pace{"1", 7, 9}}) {
    SCOPED_TRACE(pace.push);
    const int before = steps->stepsTaken();
    ASSERT_EQ(Run(std::string("axis Vertical ") + pace.push + " 2"), "");
    const int taken = steps->stepsTaken() - before;
    EXPECT_GE(taken, pace.least);
    EXPECT_LE(taken, pace.most);
    EXPECT_TRUE(world().System<Audio>().audible()) << "the scene has no ears";
    Frames(1);
    EXPECT_FALSE(steps->PlayerAudio->isPlaying()) << "a step sounds on after the character stopped";
    ASSERT_EQ(Run("wait 1"), "");
  }
}

// Let out to the longest line, the kite flies far above either view's own framing: each view keeps
// it inside the picture, clear of the top bar, and the character's head still in sight.
TEST_F(GamePlayControlsTest, BothFlyingViewsKeepTheKiteAtTheEndOfTheLongestLineInThePicture) {
  ASSERT_EQ(Run("expect active PlaceMarkers\npress StartFlyingPress\nwait 2.5\nhold Dheel 6\nwait 1\n"
                "expect inactive PlaceMarkers"),
            "")
      << "the place markers show the way on foot only";
  for (const char* view : {"KiteViewNear", "KiteViewFar"}) {
    if (view == std::string("KiteViewFar")) {
      ASSERT_EQ(Run("press CameraToggle\nwait 2"), "");
    }
    Camera* camera = Named(view).GetComponent<Camera>();
    ASSERT_TRUE(Named(view).activeInHierarchy()) << view;
    const glm::vec3 head = PositionOf("Player") + glm::vec3(0.0f, 1.6f, 0.0f);
    for (const auto& [thing, where] : {std::pair{"the kite", PositionOf("PlayerKite")}, std::pair{"the head", head}}) {
      const glm::vec3 onScreen = camera->WorldToScreenPoint(where, 1280, 720);
      EXPECT_GT(onScreen.z, 0.0f) << view << " " << thing;
      EXPECT_GT(onScreen.x, 0.0f) << view << " " << thing;
      EXPECT_LT(onScreen.x, 1280.0f) << view << " " << thing;
      EXPECT_GT(onScreen.y, 180.0f) << view << ": " << thing << " under the top bar";
      EXPECT_LT(onScreen.y, 720.0f) << view << " " << thing;
    }
  }
}

}  // namespace
}  // namespace kf
