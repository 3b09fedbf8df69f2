// The gameplay controls and screens driven the way a player drives them: scripts press the built
// controls through the same hit testing as a finger, against the manager the builder wired.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engine/animation/RigLayer.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/graphics/Graphics.h"
#include "engine/scene/Time.h"
#include "scenes/GamePlayHud.h"

namespace kf {
namespace {

// Build must run before manager() or rig() is used, since both reach through hud, which is filled
// only while the scene is being built. Profile fields a test depends on are set before Build, so
// the controls start from them.
class HudTest : public test::GameTest {
 protected:
  /// Builds the controls with the given level targets and the profile as set, and starts them.
  void Build(std::vector<int> targets = GamePlayHudValues::DefaultLevelTargets()) {
    // The targets are captured by value because this function outlives the call to Build: it runs
    // again when the scene reloads, as after RetryPress, and then points hud at the new objects.
    world().RegisterScene("GamePlay", 2, [this, targets](World& w) {
      GamePlayHudValues values;
      values.levelTargets = targets;
      hud = BuildGamePlayHud(w, values);
      GameObject* holder = w.CreateObject("KiteHolder");
      GameObject* kite = w.CreateObject("PlayerKite", &holder->transform());
      hud.manager->player = kite;
      // The holder takes slot 1 of the controls, so the scripts can check that slot through the
      // name KiteHolder; the kite under it is shown and hidden with it.
      hud.manager->KiteControllsAry[1] = holder;
      w.CreateObject("Ears")->AddComponent<AudioListener>();
      auto* rig = w.CreateObject("TpsPlayer")->AddComponent<RigBuilder>();
      // Four layers, because the launch and walking tests index 0 to 3.
      rig->layers.resize(4);
      hud.manager->TpsPlayer = &rig->gameObject();
      hud.manager->PlayerCamera = w.CreateObject("PlayerCamera");
      GameObject* sun = w.CreateObject("gameLight");
      sun->AddComponent<Light>()->intensity = 0.8f;
      hud.manager->gameLight = sun;
      GameObject* lamp = w.CreateObject("StreetLamp");
      w.CreateObject("LampLight", &lamp->transform())->AddComponent<Light>();
      hud.manager->StreetLights = {lamp};
      hud.manager->skyBoxes = {SkyMaterial::Day(), SkyMaterial::Night()};
    });
    world().RegisterScene("Menu", 1, [](World& w) { w.CreateObject("MenuMarker"); });
    world().LoadSceneNow("GamePlay");
    Frames(1);
  }
  // An empty result means that every line of the script held, which is why the tests compare it
  // with "".
  std::string Run(const std::string& text) { return RunScript(text, "hud"); }
  SPGameManager& manager() { return *hud.manager; }
  RigBuilder& rig() { return *manager().TpsPlayer->GetComponent<RigBuilder>(); }

  GamePlayHud hud;
};

TEST_F(HudTest, CoinPopUpRisesAndFadesAndTheLabelAbbreviates) {
  PlayerDataManager::Record().Score = 890;
  Build();
  EXPECT_EQ(Run("expect text scoreLabel \"890\"\nexpect onscreen scoreLabel"), "");
  // 890 is shown in full, but 890 + 20 = 910 is shortened to 0.9k. The profile still holds the
  // exact 910, so the shortening affects the label alone.
  manager().UpdateScore(20);
  EXPECT_EQ(Run("expect text CoinPopUp \"+20\"\nexpect text scoreLabel \"0.9k\"\nexpect profile Score 910"), "");
  auto* popUp = world().Find("CoinPopUp")->GetComponent<Text>();
  Frames(20);
  // Copied now because the same field is read again a second later: the text must still be visible
  // after 20 frames and practically gone after the further second.
  const float midway = popUp->groupAlpha;
  Seconds(1.0);
  EXPECT_GT(midway, 0.2f);
  EXPECT_LT(popUp->groupAlpha, 0.01f);
}

TEST_F(HudTest, LaunchShowsTheKiteControlsAfterTwoSeconds) {
  Build();
  // The waits bracket the two-second delay: at 1.9 seconds slot 0 is still hidden, at 2.1 it is
  // shown. Slots 3 and 4 then swap on the camera toggle, and walking brings the launch button
  // back.
  EXPECT_EQ(Run(R"(
expect onscreen StartFlyingPress
expect inactive KiteHolder
press StartFlyingPress
expect inactive StartFlyingPress
expect active KiteHolder
expect inactive KiteControllsAry[0]
wait 1.9
expect inactive KiteControllsAry[0]
wait 0.2
expect active KiteControllsAry[0]
expect active KiteControllsAry[3]
expect inactive KiteControllsAry[4]
expect onscreen CameraToggle
press CameraToggle
expect active KiteControllsAry[4]
expect inactive KiteControllsAry[3]
press PlayerMoveBtn
expect active StartFlyingPress
expect inactive KiteControllsAry[0]
expect inactive KiteHolder
)"),
            "");
  EXPECT_TRUE(manager().PlayerCamera->activeSelf());
  for (size_t layer = 0; layer < 4; ++layer) EXPECT_FALSE(rig().layers[layer].active) << layer;
}

TEST_F(HudTest, WalkingDuringTheLaunchCancelsIt) {
  Build();
  manager().StartFlyingPress();
  EXPECT_TRUE(rig().layers[1].active);
  Seconds(1.0);
  manager().StartMovingPress();
  // This ends three seconds after the launch press, past the two-second delay, so a launch that
  // was still pending would have shown its controls by now.
  Seconds(2.0);
  EXPECT_FALSE(manager().launching());
  EXPECT_EQ(Run("expect active StartFlyingPress\nexpect inactive KiteControllsAry[0]\nexpect inactive "
                "KiteControllsAry[3]"),
            "");
  for (size_t layer = 0; layer < 4; ++layer) EXPECT_FALSE(rig().layers[layer].active) << layer;
}

TEST_F(HudTest, LevelModeCompletesAtItsTargetAndUnlocksTheNextLevel) {
  struct Case {
    int selected, unlocked, unlockedAfter;
  };
  // Finishing level 2 when 2 is the highest unlocked opens 3; replaying level 1 with 2 already
  // open leaves it at 2.
  for (Case c : {Case{2, 2, 3}, Case{1, 2, 2}}) {
    PlayerData& record = PlayerDataManager::Record();
    record.GameMode = 1;
    record.SelectedLevel = c.selected;
    record.UnlockedLevel = c.unlocked;
    // SelectedLevel counts from zero, so levels 1 and 2 both have target 3. The different first
    // entry would show up as "2/5" if the index were off by one.
    Build({5, 3, 3});
    // One cut short of the target: the counter moves but time keeps running, so completion is tied
    // to reaching 3.
    manager().TargetEnemy = 2;
    Frames(2);
    EXPECT_EQ(Run("expect text KiteLeftText \"2/3\"\nexpect timescale 1"), "");
    manager().TargetEnemy = 3;
    Frames(1);
    EXPECT_EQ(Run("expect active GameCompleteMenu\nexpect text KiteLeftText \"3/3\"\nexpect timescale 0"), "")
        << c.selected;
    const AudioSource* phrase = manager().GameCompleteMenu->GetComponent<AudioSource>();
    ASSERT_NE(phrase, nullptr);
    EXPECT_TRUE(phrase->isPlaying() && phrase->clip == Synth::Clip("level_complete")) << c.selected;
    EXPECT_EQ(record.UnlockedLevel, c.unlockedAfter) << c.selected;
    // The extra frame lets the scene change take effect before the scene is checked. The next case
    // calls Build again, which loads GamePlay afresh.
    EXPECT_EQ(Run("press NextPress\nframes 1\nexpect scene Menu\nexpect profile showLevelsMenu 1"), "");
  }
}

TEST_F(HudTest, FreeModeHidesTheCounterAndNeverCompletes) {
  PlayerDataManager::Record().GameMode = 0;
  Build({1});
  // With a target of 1, the counts 1 and 5 would reach or pass it in level mode; here GameMode 0
  // keeps the level from completing.
  for (int cuts : {0, 1, 5}) {
    manager().TargetEnemy = cuts;
    Frames(2);
    EXPECT_EQ(Run("expect inactive KiteCounter\nexpect inactive GameCompleteMenu\nexpect timescale 1"), "") << cuts;
  }
}

TEST_F(HudTest, LevelsWithoutATargetNeverComplete) {
  struct Case {
    int level;
    std::vector<int> targets;
  };
  // Level 3 lies past the end of a two-entry list and -1 before its start; the last two cases have
  // a valid index but a target of zero or less.
  const Case cases[] = {{3, {1, 1}}, {-1, {1, 1}}, {0, {0}}, {0, {-2}}};
  for (const Case& c : cases) {
    PlayerData& record = PlayerDataManager::Record();
    record.GameMode = 1;
    record.SelectedLevel = c.level;
    record.UnlockedLevel = c.level;
    Build(c.targets);
    // 0 and -2 equal the two odd targets exactly and 1 exceeds both, so comparing cuts with the
    // target is not enough: the target must also be positive.
    for (int cuts : {0, -2, 1}) {
      manager().TargetEnemy = cuts;
      Frames(1);
    }
    EXPECT_EQ(Run("expect inactive GameCompleteMenu\nexpect timescale 1"), "") << c.level;
    // The level played is also the highest unlocked, so a completion would have raised this
    // number.
    EXPECT_EQ(record.UnlockedLevel, c.level);
  }
}

TEST_F(HudTest, NoLevelCompleteBehindTheGameOverScreen) {
  PlayerDataManager::Record().GameMode = 1;
  Build({1});
  // The game is lost before the only target is met, so the later cut arrives with the game-over
  // screen already up.
  EXPECT_TRUE(manager().GameOver());
  manager().TargetEnemy = 1;
  Frames(2);
  EXPECT_EQ(Run("expect active GameOverMenu\nexpect inactive GameCompleteMenu"), "");
  EXPECT_EQ(PlayerDataManager::Record().UnlockedLevel, 0);
}

TEST_F(HudTest, GameOverStopsTheGameOnceAndSilencesIt) {
  Build();
  auto* wind = world().CreateObject("Wind")->AddComponent<AudioSource>();
  wind->clip = Synth::Clip("whoosh");
  wind->loop = true;
  // A looping sound keeps playing through the whole test, so its gain falling to zero can only
  // come from the silencing, not from the clip running out.
  wind->Play();
  Frames(1);
  EXPECT_GT(wind->gain(), 0.0f);
  EXPECT_TRUE(manager().GameOver());
  EXPECT_EQ(Run("expect active GameOverMenu\nexpect timescale 0\nexpect profile FailedTimes 1"), "");
  EXPECT_FALSE(world().FindObjectOfType<AudioListener>()->enabled());
  // The scene falls silent, but the screen's phrase is heard over the silence.
  const AudioSource* phrase = manager().GameOverMenu->GetComponent<AudioSource>();
  ASSERT_NE(phrase, nullptr);
  EXPECT_TRUE(phrase->isPlaying());
  EXPECT_EQ(phrase->clip, Synth::Clip("game_over"));
  EXPECT_GT(phrase->gain(), 0.0f);
  // The wind is muted, not stopped: it still counts as playing while its gain is zero.
  EXPECT_TRUE(wind->isPlaying());
  EXPECT_EQ(wind->gain(), 0.0f);
  // A second call is refused and must not count another failure, so FailedTimes stays at 1.
  EXPECT_FALSE(manager().GameOver());
  EXPECT_EQ(PlayerDataManager::Record().FailedTimes, 1);
}

TEST_F(HudTest, RefusedGameOverLeavesTheGameRunning) {
  Build();
  GameObject* tutorial = world().CreateObject("Tutorial");
  manager().Tutorial = tutorial;
  // An active tutorial is the first reason for refusal. It is switched off before the second
  // check, so that the finished game alone causes the next one.
  EXPECT_FALSE(manager().GameOver());
  tutorial->SetActive(false);
  manager().GameComplete();
  Time::setTimeScale(1.0f);  // as the screens' own buttons leave it before a reload
  EXPECT_FALSE(manager().GameOver());
  EXPECT_EQ(Run("expect inactive GameOverMenu\nexpect timescale 1\nexpect profile FailedTimes 0"), "");
  EXPECT_TRUE(world().FindObjectOfType<AudioListener>()->enabled());
}

TEST_F(HudTest, RetryAfterGameOverReloadsRunning) {
  Build();
  manager().UpdateScore(5);
  manager().GameOver();
  // The score of 5 survives the reload because the label is filled from the profile, while the
  // time scale returns to 1 and the old screen is gone.
  EXPECT_EQ(Run("press RetryPress\nframes 2\nexpect scene GamePlay\nexpect timescale 1\nexpect inactive "
                "GameOverMenu\nexpect text scoreLabel \"5\""),
            "");
}

TEST_F(HudTest, PauseWaitsThenStopsTimeAndResumeRestartsIt) {
  Build();
  // Time keeps running while the wait panel is up and stops only once the pause menu replaces it.
  // Closing the tutorial info restarts time that the settings panel had stopped.
  EXPECT_EQ(Run(R"(
press PausePress
expect active AdsShowWaitPanel
expect timescale 1
wait 0.25
expect active PauseMenu
expect inactive AdsShowWaitPanel
expect timescale 0
press ResumePress
expect inactive PauseMenu
expect timescale 1
press ShowSettingPanel
expect timescale 0
press ShowTutorialPanel
expect active TutorialInfoPanel
press CloseInfoPanel
expect timescale 1
)"),
            "");
}

TEST_F(HudTest, DayAndNightSwapSkyLightAndLamps) {
  Build();
  GameObject* lamp = world().Find("StreetLamp/LampLight");
  // Find gives null for a lamp that is switched off, so the same lookup serves below as the test
  // of whether it is lit.
  ASSERT_EQ(lamp, nullptr);  // lamps are dark by day
  auto& sky = RenderSettings::Of(world());
  Light* sun = manager().gameLight->GetComponent<Light>();
  // Each press toggles, so the three rounds go to night, back to day and to night again; 0.8 is
  // the intensity Build gave the sun.
  for (bool night : {true, false, true}) {
    manager().DayNightPress();
    EXPECT_EQ(sky.skybox, manager().skyBoxes[night ? 1 : 0]);
    EXPECT_FLOAT_EQ(sun->intensity, night ? 0.2f : 0.8f);
    EXPECT_EQ(world().Find("StreetLamp/LampLight") != nullptr, night);
    EXPECT_EQ(manager().day(), !night);
  }
}

TEST_F(HudTest, ProfileIndexesOutOfRangeUseTheFirstEntryAndKeepTheField) {
  PlayerData& record = PlayerDataManager::Record();
  record.SelectedPet = 7;
  record.PlayerAvatar = -3;
  record.GameMode = 1;
  Build({0});
  GameObject* firstPet = world().CreateObject("Dog");
  manager().Pets = {firstPet};
  // Start is run again because the pet list was filled after Build had already run a frame. Index
  // 7 is past its single entry, so the first pet is used.
  manager().Start();
  EXPECT_EQ(manager().Pet.get(), firstPet);
  manager().TargetEnemy = 0;
  // Called directly, since a level whose target is 0 does not complete by itself.
  manager().GameComplete();
  Frames(1);
  EXPECT_EQ(world().Find("playerImg")->GetComponent<Image>()->sprite, "avatar0");
  EXPECT_EQ(Run("expect active MatchTieText\nexpect inactive PlayerWinImg"), "");
  // The fallback applies only when the value is read; the stored choice is left as it was.
  EXPECT_EQ(record.SelectedPet, 7);
  EXPECT_EQ(record.PlayerAvatar, -3);
}

TEST_F(HudTest, ChaseButtonOfferedOnLandingAndHiddenOnChase) {
  Build();
  manager().CheckForChaseBtn();
  EXPECT_EQ(Run("expect onscreen DogChaseBtn"), "");
  manager().DogChasePress();
  EXPECT_EQ(Run("expect inactive DogChaseBtn"), "");
}

TEST_F(HudTest, AdRequestsWithoutAnAdManagerLogOneLine) {
  Build();
  // Cleared after Build so that lines logged during building do not count towards the single one
  // expected.
  Log::Clear();
  manager().NightDayAd();
  EXPECT_EQ(Log::Lines().size(), 1u);
  EXPECT_TRUE(Log::Contains("AdsManager"));
  manager().ShowNoAdPopup();
  EXPECT_EQ(Run("expect onscreen chatBox(NoAdPopUpMessage)\npress chatBox(NoAdPopUpMessage)\nexpect inactive "
                "NoAdPopUpMessage"),
            "");
}

}  // namespace
}  // namespace kf
