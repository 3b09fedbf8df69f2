// A cold start: the splash waits six seconds of game time, then the menu opens.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "ProcessSupport.h"
#include "TestSupport.h"
#include "app/Startup.h"
#include "core/SceneNames.h"
#include "engine/navigation/Navigation.h"
#include "engine/scene/Time.h"
#include "engine/ui/UI.h"
#include "scenes/GamePlayValues.h"

namespace kf {
namespace {

// Boots the game through StartGame on a temporary folder, then steps frames to see which scene is
// active, what the menu start changes and what reaches the disk. A test that needs a save writes
// PlayerData.json before Start(). After 362 frames the menu has opened and run its first start, so
// tests of its effects wait that long. The last test runs the program as a child process and
// judges it by exit status and output.
class StartupTest : public test::GameTest {
 protected:
  void Start() {
    CommandLine cl;
    cl.dataDir = dir.path();
    StartGame(engine, cl);
  }
};

TEST_F(StartupTest, MenuOpensSixSecondsAfterTheSplashAndNotBefore) {
  // The stream is a temporary, so the file is closed at the end of this statement, before Start()
  // runs. The flags begin at 1 and the turn at 4 so that the resets to 0 and the step to 5 show
  // below.
  std::ofstream(dir.file("PlayerData.json"))
      << R"({"Score":1234,"FifteenMinRewardCollected":1,"TwintyMinRewardCollected":1,"RateUsTurn":4})";
  Start();
  EXPECT_EQ(world().activeSceneName(), kSplashScene);
  EXPECT_EQ(world().activeSceneIndex(), 0);
  Frames(360);  // the splash starts in frame 1; 6 s later is frame 361
  EXPECT_EQ(world().activeSceneName(), kSplashScene);
  Frames(1);
  EXPECT_EQ(world().activeSceneName(), kMenuScene);
  EXPECT_EQ(world().activeSceneIndex(), 1);
  // The menu has only just become active; its start runs in this next frame, and the counting and
  // saving checked below depend on it.
  Frames(1);

  std::string text;
  ASSERT_TRUE(Storage::ReadText(dir.file("PlayerData.json"), text));
  auto saved = nlohmann::json::parse(text);
  EXPECT_EQ(saved.size(), 45u);
  EXPECT_EQ(saved["FifteenMinRewardCollected"], 0);
  EXPECT_EQ(saved["TwintyMinRewardCollected"], 0);
  EXPECT_EQ(saved["RateUsTurn"], 5);  // counted by the menu start and saved
  EXPECT_EQ(saved["Score"], 1234);
  EXPECT_EQ(world().Find("bestScoreLabel")->GetComponent<Text>()->text, "1.2k");
  EXPECT_EQ(world().FindAll("PlayerDataManager").size(), 1u);  // survived the load
}

// The result panel's main-menu button loads build index 0 while the game is paused.
TEST_F(StartupTest, TheSplashReachedFromAPausedScreenStillOpensTheMenu) {
  Start();
  Frames(362);
  ASSERT_EQ(world().activeSceneName(), kMenuScene);
  // The splash waits in game time, which stands still at scale 0, so the menu can open only if the
  // scale is put back on the way; the last check expects exactly 1.
  Time::setTimeScale(0.0f);
  world().LoadScene(0);
  Frames(1);
  EXPECT_EQ(world().activeSceneName(), kSplashScene);
  Frames(362);
  EXPECT_EQ(world().activeSceneName(), kMenuScene);
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(StartupTest, TheTenthMenuStartOffersTheRatePrompt) {
  std::ofstream(dir.file("PlayerData.json")) << R"({"RateUsTurn":9})";
  Start();
  Frames(362);
  EXPECT_NE(world().Find("RateUsPanel"), nullptr);
  EXPECT_EQ(PlayerDataManager::Record().RateUsTurn, 0);
}

TEST_F(StartupTest, TheSplashPreparesThePlayFieldsNavigationSoItsLoadCopiesIt) {
  Navigation::ClearCache();  // as at the start of a process
  Start();
  Frames(361);
  ASSERT_EQ(world().activeSceneName(), kMenuScene);
  // Loading at once from the menu leaves the splash as the source of the cached navigation. The
  // polygon count must be above 0 as well, or an empty copy would pass.
  world().LoadSceneNow(kGamePlayScene);
  const Navigation& navigation = world().System<Navigation>();
  EXPECT_TRUE(navigation.ready());
  EXPECT_GT(navigation.lastBuild().polygons, 0);
  EXPECT_TRUE(navigation.lastBuild().fromCache) << navigation.lastBuild().tilesBuilt << " tiles built at the load";
  glm::vec3 onLawn, inHouse;
  const GamePlaySceneValues values;
  EXPECT_TRUE(navigation.SamplePosition(values.playerSpawn.position, 0.5f, onLawn));
  EXPECT_FALSE(navigation.SamplePosition({values.houseSetback, 0.0f, values.houseStopsNorthSouth[0]}, 0.5f, inHouse))
      << "walkers would enter a house";
}

// The count of menu starts stops at the largest integer: a player who has rated is counted for
// ever, and one who has not is still offered the prompt.
struct RateCountCase {
  const char* save;
  bool offered;
  int turnAfter;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the struct's namespace;
// without it a failing case prints as raw bytes.
void PrintTo(const RateCountCase& c, std::ostream* os) { *os << c.save; }
class RateCountTest : public StartupTest, public ::testing::WithParamInterface<RateCountCase> {};

TEST_P(RateCountTest, MenuStartCountsWithoutOverflowing) {
  std::ofstream(dir.file("PlayerData.json")) << GetParam().save;
  Start();
  Frames(362);
  EXPECT_EQ(world().Find("RateUsPanel") != nullptr, GetParam().offered);
  EXPECT_EQ(PlayerDataManager::Record().RateUsTurn, GetParam().turnAfter);
}
// With RateUs at 1, 2147483646 steps up to 2147483647 and 2147483647 stays put, since one more
// would overflow an int. Without RateUs the top value brings up the prompt and returns to 0.
INSTANTIATE_TEST_SUITE_P(AtTheTop, RateCountTest,
                         ::testing::Values(RateCountCase{R"({"RateUsTurn":2147483647,"RateUs":1})", false, 2147483647},
                                           RateCountCase{R"({"RateUsTurn":2147483646,"RateUs":1})", false, 2147483647},
                                           RateCountCase{R"({"RateUsTurn":2147483647})", true, 0}));

// The same flow through the real program and a script, with each exit status.
TEST(HeadlessRun, ScriptsReportSuccessFailureAndErrors) {
  test::TempDir dir;
  auto script = [&](const std::string& name, const std::string& body) {
    std::ofstream(dir.file(name)) << body;
    return dir.file(name);
  };
  // 5.9 s falls short of the six and 5.9 + 0.2 = 6.1 s is past them, so the two waits bracket the
  // change of scene.
  auto ok = test::RunGameHeadless(dir.path(), script("ok.txt",
      "# cold start of a player who has entered a name\n"
      "set profile Login 1\n"
      "wait 5.9\n"
      "expect scene Splash\n"
      "wait 0.2\n"
      "expect scene Menu\n"
      "expect active bestScoreLabel\n"
      "expect inactive RateUsPanel\n"
      "expect text bestScoreLabel \"0\"\n"
      "expect profile RateUsTurn 1\n"
      "set profile Score 1500\n"
      "frames 1\n"
      "expect text bestScoreLabel \"1.5k\"\n"
      "set setting Kite3 1\n"
      "expect setting Kite3 1\n"
      "expect setting Kite4 absent\n"
      "expect timescale 1\n"
      "press PlayFreeModeGame\n"
      "wait 0.25\n"
      "expect scene GamePlay\n"));
  EXPECT_EQ(ok.exitCode, 0) << ok.output;

  auto failed = test::RunGameHeadless(dir.path(), script("fail.txt", "wait 1\nexpect scene Menu\n"));
  EXPECT_EQ(failed.exitCode, 1);
  EXPECT_NE(failed.output.find("fail.txt:2: expected scene \"Menu\", found \"Splash\""), std::string::npos)
      << failed.output;

  // Seven seconds bring up the menu first, so the press fails for its name alone. A script that
  // cannot be carried out exits with 2, a false expectation with 1.
  auto unknown = test::RunGameHeadless(dir.path(), script("err.txt", "wait 7\npress NoSuchButton\n"));
  EXPECT_EQ(unknown.exitCode, 2);
  EXPECT_NE(unknown.output.find("no object is named \"NoSuchButton\""), std::string::npos) << unknown.output;

  auto badCommand = test::RunGameHeadless(dir.path(), script("bad.txt", "fly away\n"));
  EXPECT_EQ(badCommand.exitCode, 2);
  EXPECT_NE(badCommand.output.find("unknown command \"fly\""), std::string::npos) << badCommand.output;

  // The single quotes keep a path with spaces as one shell argument. No script is given, so the
  // run ends after its two seconds.
  auto plain = test::RunCommand(std::string("'") + KF_BINARY + "' --headless --quiet --seconds 2 --data-dir '" +
                                dir.path() + "'");
  EXPECT_EQ(plain.exitCode, 0) << plain.output;
}

}  // namespace
}  // namespace kf
