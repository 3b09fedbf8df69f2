// The engage bot: its aim on its own (a swoop that crosses the named line, and the swoops it
// refuses: another line first, the ground first), and in the gameplay scene against every ground
// opponent, at the headless pace and at a window's uneven one.
#include <gtest/gtest.h>

#include <string>

#include "TestSupport.h"
#include "app/ScriptEngage.h"
#include "app/ScriptRunner.h"
#include "core/SceneNames.h"
#include "engine/scene/Time.h"
#include "scenes/Scenes.h"

namespace kf {
namespace {

using Line = ScriptEngage::Line;

/// A kite straight up on a line of 20 from a hand at chest height, flying in the x-y plane: a
/// swoop turns it toward +x, 45 degrees a second.
ScriptEngage::Kite UprightKite() {
  ScriptEngage::Kite kite;
  kite.hand = {0.0f, 1.3f, 0.0f};
  kite.bridle = {0.0f, 21.3f, 0.0f};
  kite.centre = {0.0f, 21.65f, 0.0f};
  kite.forward = {0.0f, 0.0f, 1.0f};
  kite.right = {1.0f, 0.0f, 0.0f};
  kite.swoopSpeed = 45.0f;
  kite.swaySpeed = 300.0f;
  kite.letOutSpeed = 6.0f;
  kite.pullInSpeed = 45.0f;
  kite.longestLine = 30.0f;
  return kite;
}

/// A still line across the kite's plane, through the point `at` of that plane (z = 0).
Line Across(glm::vec2 at, bool target) {
  return {glm::vec3(at.x, at.y - 4.0f, -10.0f), glm::vec3(at.x, at.y + 4.0f, 10.0f), glm::vec3(0.0f), target};
}

TEST(EngageAim, ASwoopCrossesTheTargetLineWhereTheLineSweepsThroughIt) {
  // 35 degrees round from straight up, 17.6 from the hand: inside the line's 20.
  const std::vector<Line> lines{Across({10.0f, 15.75f}, true)};
  float seconds = 0.0f;
  ASSERT_TRUE(ScriptEngage::SwoopCrosses(UprightKite(), lines, seconds));
  EXPECT_NEAR(seconds, 34.7f / 45.0f, 0.05f);
  EXPECT_EQ(ScriptEngage::Aim(UprightKite(), lines).control, ScriptEngage::Plan::Swoop);
  // Beyond the line's end the swoop passes under it: let out first.
  const std::vector<Line> far{Across({10.0f, 25.0f}, true)};
  EXPECT_FALSE(ScriptEngage::SwoopCrosses(UprightKite(), far, seconds));
  const ScriptEngage::Plan plan = ScriptEngage::Aim(UprightKite(), far);
  EXPECT_EQ(plan.control, ScriptEngage::Plan::LetOut);
  EXPECT_GT(plan.lineLength, 26.0f);
}

TEST(EngageAim, NoSwoopThatMeetsAnotherLineOrTheGroundFirst) {
  struct Case {
    const char* name;
    std::vector<Line> lines;
  };
  const Case cases[] = {
      // Another opponent's line 18 degrees round, before the target's at 35.
      {"another line first", {Across({10.0f, 15.75f}, true), Across({4.0f, 13.3f}, false)}},
      // The target's line lies low, 88 degrees round: the kite would reach the grass first.
      {"the ground first", {Across({15.0f, 1.75f}, true)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    float seconds = 0.0f;
    EXPECT_FALSE(ScriptEngage::SwoopCrosses(UprightKite(), c.lines, seconds));
    EXPECT_NE(ScriptEngage::Aim(UprightKite(), c.lines).control, ScriptEngage::Plan::Swoop);
  }
}

class EngageInTheFieldTest : public test::GameTest {
 protected:
  /// Runs a script, each frame `pace(frame)` seconds long; "" on success, else the failing line.
  std::string Run(const std::string& text, double (*pace)(int)) {
    ScriptRunner script;
    script.SetOutput([](const std::string&) {});
    if (!script.LoadText(text, "engage")) return script.message();
    for (int frame = 0; script.Step(engine) == ScriptStatus::Running && frame < 20000; ++frame)
      engine.AdvanceFrame(pace(frame));
    return script.exitCode() == 0 ? "" : script.message();
  }
};

double Headless(int) { return Engine::kHeadlessFrame; }
/// A window's uneven frames: from 90 down to 25 a second, several physics steps in some.
double Uneven(int frame) {
  static const double kFrames[] = {1.0 / 30, 1.0 / 90, 1.0 / 45, 1.0 / 60, 1.0 / 25, 1.0 / 75, 1.0 / 40};
  return kFrames[frame % 7];
}

// Every ground opponent, from a few steps in front of it, at either pace, within the bot's 60 s.
TEST_F(EngageInTheFieldTest, EveryOpponentsLineIsReachedAtEitherPace) {
  RegisterGameScenes(world());
  for (auto pace : {Headless, Uneven}) {
    for (int n = 1; n <= 6; ++n) {
      SCOPED_TRACE("Opponent" + std::to_string(n) + (pace == Headless ? " headless" : " uneven"));
      PlayerDataManager::Record().TutotialCompleted = true;
      world().LoadSceneNow(kGamePlayScene);
      Frames(2);
      const std::string opponent = "Opponent" + std::to_string(n);
      EXPECT_EQ(Run("teleport " + opponent + "\npress StartFlyingPress\naxis Vertical 1 1.5\nwait 1\nengage " + opponent +
                        "\nexpect active PeachButton",
                    pace),
                "");
    }
  }
}

}  // namespace
}  // namespace kf
