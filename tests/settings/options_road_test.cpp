// The back key in every scene, cut by holding in a real fight, the graphics quality kept over a
// restart, the note that the quality changed when the game is paused, and the intro cut scene.
#include <gtest/gtest.h>

#include "SettingsFixture.h"
#include "core/SceneNames.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/GraphicsOptions.h"
#include "engine/os/Device.h"
#include "kite/PlayerRope.h"
#include "settings/GraphicsQualityApplier.h"

namespace kf {
namespace {

class OptionsRoadTest : public test::SettingsRoadTest {};

TEST_F(OptionsRoadTest, TheBackKeyInEveryScene) {
  struct Case {
    const char* scene;
    const char* then;  // the scene loaded, or "Quit"
  };
  const Case cases[] = {{kSplashScene, "Quit"}, {kMenuScene, "Quit"}, {kGamePlayScene, kMenuScene},
                        {kIntroScene, kMenuScene}, {kGalleryScene, "Quit"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    Device::Reset();
    world().LoadSceneNow(c.scene);
    ASSERT_EQ(Run("frames 2\nkey back\nframes 2"), "");
    if (std::string(c.then) == "Quit") {
      EXPECT_TRUE(Device::quitRequested());
      EXPECT_EQ(world().activeSceneName(), c.scene);
    } else {
      EXPECT_FALSE(Device::quitRequested());
      EXPECT_EQ(world().activeSceneName(), c.then);
    }
  }
  // Escape and a gamepad's B are the back key (the window feeds them to the same input).
  Device::Reset();
  world().LoadSceneNow(kGamePlayScene);
  EXPECT_EQ(Run("frames 2\nkey escape\nframes 2\nexpect scene Menu"), "");
}

// Seven presses cut; held down with the option on, the cut button makes them, one every 0.2 s.
TEST_F(OptionsRoadTest, CutByHoldingWinsAFightsPresses) {
  const std::string fight =
      "frames 2\nteleport Opponent1\naxis Vertical 1 1.5\npress StartFlyingPress\nwait 2.5\nengage Opponent1\n"
      "expect active PeachButton\n";
  ASSERT_EQ(Run("set profile TutotialCompleted 1\nset profile TotalKiteCut 3"), "");
  for (const bool option : {false, true}) {
    SCOPED_TRACE(option ? "cut by holding" : "tapping only");
    SettingsStore::SetInt("_cut_by_holding", option ? 1 : 0);
    world().LoadSceneNow(kGamePlayScene);
    ASSERT_EQ(Run(fight + "hold PeachButton 0.7"), "");
    PlayerRope* line = world().FindObjectOfType<PlayerRope>();
    ASSERT_NE(line, nullptr);
    if (!option) {
      EXPECT_TRUE(line->isPeach);
      EXPECT_LE(line->presses(), 1) << "without the option a hold is one tap at most";
      continue;
    }
    EXPECT_GE(line->presses(), 3) << "0.7 s held: presses at 0.2, 0.4 and 0.6 s (and the tap, where it counts)";
    EXPECT_LE(line->presses(), 4);
    const int cut = PlayerDataManager::Record().TotalKiteCut;
    ASSERT_EQ(Run("hold PeachButton 1\nexpect inactive PeachButton"), "");
    EXPECT_EQ(PlayerDataManager::Record().TotalKiteCut, cut + 1) << "the seventh press cut the kite";
  }
}

TEST_F(OptionsRoadTest, LowGraphicsQualityIsRememberedAndHighBringsEverythingBack) {
  ASSERT_EQ(Run("set profile Login 1\nwait 6.1\npress OpenSettings\nexpect active QualitySprites[0]\npress GraphicsQuality(0)\n"
                "expect setting _graphics_quality 0\nexpect active QualitySprites[1]\nexpect active QualityPopUp\n"
                "wait 3\nexpect inactive QualityPopUp"),
            "");
  EXPECT_FLOAT_EQ(GraphicsOptions::renderScale(), GraphicsQualityApplier::kLowRenderScale);

  std::unique_ptr<Engine> second = Restart();
  ASSERT_EQ(Run(*second, "set profile Login 1\nwait 6.1\nset profile TutotialCompleted 1\npress PlayFreeModeGame\nwait 1"), "");
  World& game = second->world();
  ASSERT_EQ(game.activeSceneName(), kGamePlayScene);
  EXPECT_FLOAT_EQ(GraphicsOptions::renderScale(), GraphicsQualityApplier::kLowRenderScale);
  const uint32_t farBit = 1u << GraphicsQualityApplier::kFarSceneryLayer;
  auto cameras = game.FindObjectsOfType<Camera>(true);
  ASSERT_FALSE(cameras.empty());
  for (Camera* camera : cameras) EXPECT_EQ(camera->cullingMask & farBit, 0u) << camera->gameObject().name;
  for (Light* light : game.FindObjectsOfType<Light>(true)) EXPECT_FALSE(light->shadows) << light->gameObject().name;
  GameObject* hill = game.FindAll("Hills/Hill").front();
  EXPECT_EQ(hill->layer, GraphicsQualityApplier::kFarSceneryLayer);

  ASSERT_EQ(Run(*second, "press ShowSettingPanel\npress GraphicsQuality(1)\nexpect setting _graphics_quality 1"), "");
  EXPECT_FLOAT_EQ(GraphicsOptions::renderScale(), 0.0f) << "the frame times choose again";
  for (Camera* camera : cameras) EXPECT_NE(camera->cullingMask & farBit, 0u) << camera->gameObject().name;
  bool sunShadows = false;
  for (Light* light : game.FindObjectsOfType<Light>(true))
    sunShadows |= light->type == LightType::Directional && light->shadows;
  EXPECT_TRUE(sunShadows);
}

// The gameplay's settings pause the game, and with it the note's timed hide: its close button
// takes it away.
TEST_F(OptionsRoadTest, TheQualityNoteOfAPausedGameClosesByItsButton) {
  EXPECT_EQ(Run("set profile Login 1\nwait 6.1\nset profile TutotialCompleted 1\npress PlayFreeModeGame\nwait 1\npress ShowSettingPanel\n"
                "expect timescale 0\npress GraphicsQuality(0)\nwait 5\nexpect active QualityPopUp\n"
                "press CloseQualityPopUp\nframes 1\nexpect inactive QualityPopUp"),
            "");
}

TEST_F(OptionsRoadTest, TheIntroTellsItsTwoLinesThenOpensTheMenu) {
  world().LoadSceneNow(kIntroScene);
  // The hero kite passes the checkpoint on the far side of its circle after 5 s.
  EXPECT_EQ(Run("frames 2\nexpect active IntroCaption1\nexpect inactive IntroCaption2\nwait 4\n"
                "expect inactive IntroCaption2\nwait 1.5\nexpect active IntroCaption2\nexpect log \"Activate\"\n"
                "expect inactive IntroCaption1\nwait 2\nexpect scene Intro"),
            "");
  EXPECT_TRUE(world().FindAll("IntroCaption1", true).empty()) << "the first line is gone after 7 s";
  EXPECT_EQ(Run("wait 17\nexpect scene Intro\nwait 0.5\nexpect scene Menu"), "");
  world().LoadSceneNow(kIntroScene);
  EXPECT_EQ(Run("frames 2\npress PlayGame\nframes 1\nexpect scene Menu"), "");
}

}  // namespace
}  // namespace kf
