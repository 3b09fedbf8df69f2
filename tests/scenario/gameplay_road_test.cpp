// The gameplay scene as a player meets it, headless: the character walks, the kite launches and
// lets out line through the on-screen hold controls, the line is flown into an opponent's, fights
// are won with the cut button or lost to the drain, the cut kite is raced for, and pause, resume,
// retry and the end screens drive the time scale. Every step goes through the controls a finger
// reaches (teleport and the profile only set a case up).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "TestSupport.h"
#include "app/ScriptRunner.h"
#include "core/SceneNames.h"
#include "engine/scene/Time.h"
#include "kite/PlayerRope.h"
#include "kite/SPGameManager.h"
#include "opponents/OpponentController.h"
#include "scenes/Scenes.h"

namespace kf {
namespace {

/// Up to the first fight: walk, go over to Opponent1, launch, let out, and fly into its line.
constexpr const char* kToTheFirstFight =
    "axis Vertical 1 1\n"
    "teleport Opponent1\n"
    "axis Vertical 1 1.5\n"
    "press StartFlyingPress\n"
    "wait 2.5\n"
    "hold Dheel 1\n"
    "engage Opponent1\n";

/// `n` presses of the cut button at a quick thumb's pace.
std::string Presses(int n) {
  std::string presses;
  for (int i = 0; i < n; ++i) presses += "press PeachButton\nframes 6\n";
  return presses;
}

class GamePlayRoadTest : public test::GameTest {
 protected:
  void SetUp() override {
    RegisterGameScenes(world());
    Play("");
  }
  /// Sets the profile up with `profile` (script lines) and starts the gameplay scene afresh.
  void Play(const std::string& profile) {
    ASSERT_EQ(Run("set profile TutotialCompleted 1\n" + profile), "");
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
  PlayerRope& Line() { return *SPGameManager::instance->player->GetComponent<PlayerRope>(); }
  OpponentController& Opponent1() { return *world().Find("Opponent1")->GetComponent<OpponentController>(); }
  int Score() { return PlayerDataManager::Record().Score; }
  /// Frames until `done` holds, at most `seconds` of game time.
  bool Until(const std::function<bool()>& done, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }
  /// The first fight, won: seven presses cut Opponent1's kite loose.
  void CutOpponent1() {
    ASSERT_EQ(Run(kToTheFirstFight), "");
    ASSERT_EQ(Run(Presses(6)), "");
    ASSERT_TRUE(Line().isPeach) << "six presses cut nothing";
    ASSERT_EQ(Score(), 0);
    ASSERT_EQ(Run("press PeachButton\nexpect inactive OpponentKite1\nexpect profile TotalKiteCut 1\nexpect profile Score 20\n"
                  "expect text scoreLabel/CoinPopUp \"+20\"\nexpect inactive PeachButton\nexpect active MoveCheck\n"
                  "expect active CutKiteBody"),
              "");
  }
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


// The first fight of a profile past the tutorial: walk, launch, let out, engage, seven presses: 20
// coins, one more cut, and 7 seconds before another fight can begin. The cut kite lands, Opponent1
// runs for it, and the player, nearer, reels in, walks into it first for 30 coins; Opponent1 goes home
// empty-handed and flies again.
TEST_F(GamePlayRoadTest, AWonFightPaysAndThePlayerWalksIntoTheCutKiteFirst) {
  CutOpponent1();
  const double cutAt = Time::time();
  ASSERT_TRUE(Line().isWaitTime) << "cooling down";
  ASSERT_TRUE(Until([&] { return !Line().isWaitTime; }, 8.0));
  EXPECT_NEAR(Time::time() - cutAt, 7.0, 0.05);
  // While the kite still falls the player reels in and takes to the ground: the character walks only
  // with the kite home and the walk button pressed.
  ASSERT_EQ(Run("hold Kheench 1.5\nframes 2\npress PlayerMoveBtn"), "");
  ASSERT_TRUE(Until([&] { return Opponent1().isMoving; }, 5.0)) << "the cut kite landed and Opponent1 runs for it";
  EXPECT_EQ(Run("expect active DogChaseBtn"), "") << "the pet chase is offered on landing";
  ASSERT_EQ(Run("walk-to CutKiteBody\nexpect profile Score 50\nexpect active KiteCollectedPanel"), "");
  EXPECT_FALSE(Opponent1().isOppWithLootKite);
  EXPECT_TRUE(Opponent1().isOpponentMovingToOldPostion) << "sent home";
  ASSERT_TRUE(Until([&] { return world().Find("OpponentKite1") != nullptr; }, 15.0)) << "home, it flies again";
  EXPECT_EQ(Run("expect inactive LootedKite\nexpect profile Score 50\nexpect profile TotalKiteCut 1"), "");
}

// Left where it lands, the cut kite is Opponent1's: it runs, takes it, carries it home and flies
// its own kite again; the player earns nothing more.
TEST_F(GamePlayRoadTest, AnOpponentFirstAtTheCutKiteCarriesItHomeAndFliesAgain) {
  CutOpponent1();
  ASSERT_TRUE(Until([&] { return Opponent1().isMoving; }, 12.0)) << "the cut kite landed";
  ASSERT_TRUE(Until([&] { return Opponent1().isOppWithLootKite; }, 15.0)) << "Opponent1 reached it";
  EXPECT_EQ(Run("expect active LootedKite\nexpect inactive DogChaseBtn\nframes 1"), "");
  EXPECT_EQ(world().Find("CutKiteBody"), nullptr);
  ASSERT_TRUE(Until([&] { return world().Find("OpponentKite1") != nullptr; }, 20.0)) << "home, it flies again";
  EXPECT_LE(glm::distance(PositionOf("Opponent1"), Opponent1().OldOpponentPositon), OpponentController::kArrivalDistance + 0.5f);
  EXPECT_EQ(Run("expect inactive LootedKite\nexpect profile Score 20"), "");
}

// The second fight drains: three presses are too few, the bar is empty in about two seconds and
// the game is over (its screen, one more failure, time stopped). Retry starts the
// scene afresh at time scale 1.
TEST_F(GamePlayRoadTest, ASecondFightDrainsAndIsLostThenRetryStartsAfresh) {
  const glm::vec3 spawn = PositionOf("Player");
  CutOpponent1();
  // Opponent1 flies again once it has carried its cut kite home; engage waits for that.
  ASSERT_EQ(Run("engage Opponent1"), "");
  const double fightAt = Time::time();
  ASSERT_EQ(Run(Presses(3) + "expect inactive GameOverMenu"), "");
  ASSERT_TRUE(Until([&] { return Time::timeScale() == 0.0f; }, 3.0)) << "the bar empties";
  EXPECT_GT(Time::time() - fightAt, 1.5);
  EXPECT_EQ(Run("expect active GameOverMenu\nexpect profile FailedTimes 1\nexpect profile Score 20\n"
                "expect profile TotalKiteCut 1\nexpect inactive PeachButton"),
            "");
  EXPECT_EQ(Run("wait 1\nexpect timescale 0\npress RetryPress\nframes 2\nexpect scene GamePlay\nexpect timescale 1\n"
                "expect inactive GameOverMenu\nexpect onscreen StartFlyingPress"),
            "");
  EXPECT_NEAR(glm::distance(PositionOf("Player"), spawn), 0.0f, 0.5f) << "a fresh scene";
}

// Level 8 has a target of 3: the third cut completes it on the next frame and unlocks level 9.
// Free mode has no target: three cuts complete nothing and its counter stays hidden.
TEST_F(GamePlayRoadTest, ThreeCutsCompleteALevelOfThreeButNeverAFreeGame) {
  struct Case {
    const char* name;
    const char* mode;
    const char* afterwards;
  };
  const Case cases[] = {
      {"level mode", "1",
       "frames 1\nexpect active GameCompleteMenu\nexpect text KiteLeftText \"3/3\"\nexpect profile UnlockedLevel 9\n"
       "expect timescale 0"},
      {"free mode", "0",
       "wait 1\nexpect inactive GameCompleteMenu\nexpect inactive KiteLeftText\nexpect profile UnlockedLevel 8\n"
       "expect timescale 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Play(std::string("set profile GameMode ") + c.mode +
         "\nset profile SelectedLevel 8\nset profile UnlockedLevel 8\nset profile TotalKiteCut 0");
    ASSERT_EQ(Run(kToTheFirstFight + Presses(7)), "");
    for (int cut = 2; cut <= 3; ++cut) ASSERT_EQ(Run("engage Opponent1\n" + Presses(7)), "") << "cut " << cut;
    EXPECT_EQ(Run(c.afterwards), "");
  }
}
}  // namespace
}  // namespace kf
