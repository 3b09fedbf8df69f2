// The gameplay scene as a player meets it, headless: the character walks, the kite launches and
// lets out line through the on-screen hold controls, and pause, resume and retry drive the time
// scale. Every step goes through the controls a finger reaches.
#include <gtest/gtest.h>

#include <string>

#include "TestSupport.h"
#include "app/ScriptRunner.h"
#include "core/SceneNames.h"
#include "engine/scene/Time.h"
#include "scenes/Scenes.h"

namespace kf {
namespace {

class GamePlayRoadTest : public test::GameTest {
 protected:
  void SetUp() override {
    RegisterGameScenes(world());
    ASSERT_EQ(Run("set profile TutotialCompleted 1"), "");
    world().LoadSceneNow(kGamePlayScene);
    Frames(2);
  }
  /// Runs a script to its end; "" on success, else the failing line's message.
  std::string Run(const std::string& text) {
    ScriptRunner script;
    script.SetOutput([](const std::string&) {});
    if (!script.LoadText(text, "road")) return script.message();
    for (int frame = 0; script.Step(engine) == ScriptStatus::Running && frame < 36000; ++frame)
      engine.AdvanceFrame(Engine::kHeadlessFrame);
    return script.exitCode() == 0 ? "" : script.message();
  }
  glm::vec3 PositionOf(const char* name) { return world().Find(name)->transform().position(); }
  int LineMetres() { return std::stoi(world().Find("DistanceText")->GetComponent<Text>()->text); }
};

TEST_F(GamePlayRoadTest, WalkLaunchLetOutPauseAndRetry) {
  const glm::vec3 spawn = PositionOf("Player");
  ASSERT_EQ(Run("axis Vertical 1 2"), "");
  const glm::vec3 walked = PositionOf("Player");
  EXPECT_GT(glm::length(glm::vec2(walked.x - spawn.x, walked.z - spawn.z)), 2.0f) << "the character did not walk";
  EXPECT_NEAR(walked.y, spawn.y, 0.2f) << "the character left the ground";

  ASSERT_EQ(Run("expect onscreen StartFlyingPress\npress StartFlyingPress\nwait 2.5\n"
                "expect onscreen MoveCheck\nexpect onscreen Dheel\nexpect onscreen Kheench\nexpect active DistanceText"),
            "");
  const int before = LineMetres();
  ASSERT_EQ(Run("hold Dheel 2"), "");
  EXPECT_GT(LineMetres(), before + 50) << "letting out did not lengthen the line";

  EXPECT_EQ(Run("press PausePress\nwait 0.25\nexpect timescale 0\nexpect active PauseMenu\npress ResumePress\n"
                "expect timescale 1\npress PausePress\nwait 0.25\npress RetryPress\nframes 2\nexpect scene GamePlay\nexpect timescale 1\n"
                "expect onscreen StartFlyingPress"),
            "");
  EXPECT_NEAR(PositionOf("Player").z, spawn.z, 0.5f) << "retry did not rebuild the scene";
}

// The bot holds only the on-screen controls, so a fight it starts is one a player could start.
TEST_F(GamePlayRoadTest, EngageFliesTheKiteIntoTheNamedOpponentsLine) {
  ASSERT_EQ(Run("teleport Opponent1\naxis Vertical 1 1.5\npress StartFlyingPress\nwait 2.5\nengage Opponent1\n"
                "expect active PeachButton\nexpect inactive MoveCheck"),
            "");
  // A fight with that line running, the line touches it already; with another's, it cannot.
  EXPECT_EQ(Run("engage Opponent1"), "");
  EXPECT_EQ(Run("engage Opponent2"), "road:1: engage: the player's kite is in a fight with OpponentKite1's line already");
}

// A swoop held for a whole turn brings the kite round to the grass: the game is over.
TEST_F(GamePlayRoadTest, AKiteSwoopedIntoTheGroundEndsTheGame) {
  EXPECT_EQ(Run("press StartFlyingPress\nwait 2.5\nexpect inactive GameOverMenu\nhold MoveCheck 4\n"
                "wait 0.5\nexpect active GameOverMenu"),
            "");
}

}  // namespace
}  // namespace kf
