// The settings panel as a player meets it in the menu: it starts from the profile without writing
// it, the flying sounds are one choice, each option is written at once, the mute pair can be
// undone, the music holder survives alone and alone takes the volumes, and a new language
// reloads the menu and is still chosen after a restart.
#include <gtest/gtest.h>

#include "SettingsFixture.h"
#include "core/SceneNames.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "settings/Music.h"

namespace kf {
namespace {

class SettingPanelTest : public test::SettingsRoadTest {
 protected:
  // Run gives back an empty string when each step of the script passed, so the comparison prints
  // the failing step. ASSERT_EQ in a helper leaves only the helper, and the calling test still
  // runs on after a failure here.
  void OpenSettings() { ASSERT_EQ(Run("set profile Login 1\nwait 6.1\nexpect scene Menu\npress OpenSettings\nframes 1"), ""); }
  /// The profile as the save file has it.
  PlayerData Saved() {
    // A new PlayerData is loaded on each call instead of reading PlayerDataManager::Record(), so a
    // change that reached memory but was never saved fails the test.
    PlayerData saved;
    saved.Load();
    return saved;
  }
};

TEST_F(SettingPanelTest, StartsFromTheProfileWithoutTellingTheToggles) {
  ASSERT_EQ(Run("set profile Login 1\nwait 6.1"), "");
  struct Case {
    int kiteSound;
    const char* shown;   // the toggle that is on
    int vibration;
    bool tail;
  };
  // The last two cases hold sounds that have no toggle of their own: 7 has to show as the flute
  // and -2 as the default. Vibration 3 likewise counts as on.
  const Case cases[] = {{0, "DefaultToggle", 0, false}, {1, "FluteToggle", 1, true}, {7, "FluteToggle", 3, false},
                        {-2, "DefaultToggle", 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kiteSound);
    // The record is changed in memory before the menu is loaded again, so the panel built by that
    // load has to take its state from these values.
    PlayerData& record = PlayerDataManager::Record();
    record.KiteSound = c.kiteSound;
    record.Vibration = c.vibration;
    record.KiteTail = c.tail;
    world().LoadScene(kMenuScene);
    ASSERT_EQ(Run("frames 2\npress OpenSettings\nframes 1"), "");
    EXPECT_TRUE(Widget<Toggle>(c.shown)->isOn());
    // The two bools add up as integers: a sum of 1 means that the toggle not named in the case is
    // off.
    EXPECT_EQ(Widget<Toggle>("DefaultToggle")->isOn() + Widget<Toggle>("FluteToggle")->isOn(), 1);
    // For 7 and -2 this also shows that the stored number is not rounded to the 1 or 0 of the
    // toggle that lights up.
    EXPECT_EQ(record.KiteSound, c.kiteSound) << "showing the stored sound stores nothing";
    // Find is expected to return null for the sprite that is hidden, so each pair of checks proves
    // that exactly one of the two sprites shows.
    EXPECT_EQ(world().Find("VibrationSprites[0]") != nullptr, c.vibration == 0);
    EXPECT_EQ(world().Find("VibrationSprites[1]") != nullptr, c.vibration != 0);
    EXPECT_EQ(world().Find("TailSprites[0]") != nullptr, !c.tail);
    EXPECT_EQ(world().Find("TailSprites[1]") != nullptr, c.tail);
    ASSERT_NE(Music::Source(), nullptr);
    EXPECT_FLOAT_EQ(Music::Source()->volume, 0.1f) << "the panel's start sets the music to 0.1";
    EXPECT_FLOAT_EQ(Widget<Slider>("musicSlider")->value(), 0.1f);
    EXPECT_FLOAT_EQ(world().Find("Sound")->GetComponent<AudioSource>()->volume, 1.0f) << "effects at the slider's value";
  }
}

TEST_F(SettingPanelTest, TheFlyingSoundsAreOneChoiceAndEachChangeIsSaved) {
  OpenSettings();
  Toggle* flute = Widget<Toggle>("FluteToggle");
  Toggle* standard = Widget<Toggle>("DefaultToggle");
  // The toggle is set directly, without a script press; its change must both switch the other
  // toggle off and write the profile before Saved reads it.
  flute->SetIsOn(true);
  EXPECT_FALSE(standard->isOn());
  EXPECT_EQ(Saved().KiteSound, 1);
  standard->SetIsOn(true);
  EXPECT_FALSE(flute->isOn());
  EXPECT_EQ(Saved().KiteSound, 0);
  // Switching off the toggle that is on would leave no sound chosen, so the pair has to refuse it.
  standard->SetIsOn(false);
  EXPECT_TRUE(standard->isOn()) << "one of the two is always chosen";

  ASSERT_EQ(Run("press Vibration(1)\nexpect active VibrationSprites[1]\nexpect inactive VibrationSprites[0]\n"
                "press Tail(1)\nexpect active TailSprites[1]\nexpect inactive TailSprites[0]"),
            "");
  EXPECT_EQ(Saved().Vibration, 1);
  EXPECT_TRUE(Saved().KiteTail);
  EXPECT_FALSE(Log::Contains("KiteTextures")) << "in the menu the tail setting only changes the stored setting";
  ASSERT_EQ(Run("press Vibration(0)\npress Tail(0)"), "");
  EXPECT_EQ(Saved().Vibration, 0);
  EXPECT_FALSE(Saved().KiteTail);
}

TEST_F(SettingPanelTest, TheSlidersSetTheVolumes) {
  OpenSettings();
  // 0.25 and 0.8 differ from the starting volumes of 1.0 and 0.1, so a slider that is not
  // connected to its source cannot pass.
  Widget<Slider>("soundSlider")->SetValue(0.25f);
  EXPECT_FLOAT_EQ(world().Find("Sound")->GetComponent<AudioSource>()->volume, 0.25f);
  Widget<Slider>("musicSlider")->SetValue(0.8f);
  EXPECT_FLOAT_EQ(Music::Source()->volume, 0.8f);
}

// Hiding the sound object takes it out of the tag look-up: the mute must still be undone.
TEST_F(SettingPanelTest, MuteUnmuteMute) {
  // The third press matters: it shows that the sound object can still be found and hidden after it
  // has been hidden and brought back once.
  OpenSettings();
  EXPECT_EQ(Run("press off\nframes 2\nexpect inactive Sound\nexpect active on\nexpect inactive off\n"
                "press on\nframes 2\nexpect active Sound\nexpect active off\nexpect inactive on\n"
                "press off\nframes 2\nexpect inactive Sound\nexpect active on"),
            "");
}

TEST_F(SettingPanelTest, OneMusicHolderSurvivesAndAloneTakesTheVolume) {
  ASSERT_EQ(Run("set profile Login 1\nwait 6.1\nexpect scene Menu\nwait 1"), "");
  Music* survivor = Music::instanceRef.get();
  ASSERT_NE(survivor, nullptr);
  AudioSource* music = survivor->GetComponent<AudioSource>();
  ASSERT_TRUE(music->isPlaying());
  // The position in the track is kept to compare with later: a music source started again by the
  // reload would fall back below it.
  const float playedFor = music->time();
  EXPECT_GT(playedFor, 1.0f) << "it has played since the splash";
  world().LoadScene(kMenuScene);
  // Counted after the load is asked for but before the frame that builds the new menu, so a voice
  // taken by the second holder would show as an increase.
  const size_t voices = world().System<Audio>().voicesInUse();
  Frames(1);  // the new menu's holder is built, finds the survivor and is on its way out
  GameObject* duplicate = nullptr;
  // Both holders have the same name, so they are told apart by address; a look-up by name could
  // return either.
  for (const auto& o : world().objects())
    if (o->alive() && o->name == "Music" && o.get() != &survivor->gameObject()) duplicate = o.get();
  ASSERT_NE(duplicate, nullptr);
  EXPECT_TRUE(duplicate->destroyPending());
  EXPECT_LE(world().System<Audio>().voicesInUse(), voices) << "the duplicate plays no note";
  // Set while the duplicate still exists, the moment when the volume could go to the wrong holder.
  Music::SetVolume(0.3f);
  EXPECT_FLOAT_EQ(music->volume, 0.3f);
  Frames(1);
  EXPECT_EQ(world().FindAll("Music", true).size(), 1u);
  EXPECT_EQ(Music::instanceRef.get(), survivor);
  EXPECT_GT(music->time(), playedFor) << "the music did not start again";
  ASSERT_EQ(Run("press PlayFreeModeGame\nwait 1\nexpect scene GamePlay"), "");
  EXPECT_EQ(Music::instanceRef.get(), survivor);
  // The change from 0.3 to 0.1 on the same holder shows that the new scene's start reaches the
  // surviving music.
  EXPECT_FLOAT_EQ(music->volume, 0.1f) << "the gameplay scene's start";
}

TEST_F(SettingPanelTest, ANewLanguageReloadsTheMenuAndIsStillChosenAfterARestart) {
  OpenSettings();
  // The count is compared after the choice: exactly one more load means that the rebuilt
  // drop-down, showing the new language, did not set off another reload.
  const int loads = world().sceneLoads();
  ASSERT_EQ(Run("choose drp Português\nframes 1\nexpect scene Menu\nexpect text PlayFreeModeGame \"Modo Livre\"\n"
                "expect setting _language_index 1\nexpect setting _language \"Portuguese\""),
            "");
  EXPECT_EQ(world().sceneLoads(), loads + 1);
  EXPECT_TRUE(Log::Contains("language changed to Portuguese"));

  std::unique_ptr<Engine> second = Restart();
  // The first run has already logged a language change; without clearing the log, the last check
  // would find that old line.
  Log::Clear();
  EXPECT_EQ(Run(*second, "set profile Login 1\nwait 6.1\nexpect scene Menu\nexpect text PlayFreeModeGame \"Modo Livre\"\n"
                         "press OpenSettings\nexpect value drp 1\nexpect text drp \"Português\"\n"
                         "expect text SettingPanelTitle \"Configurações\""),
            "");
  EXPECT_EQ(second->world().sceneLoads(), 2) << "the splash and the menu: showing the choice reloads nothing";
  EXPECT_FALSE(Log::Contains("language changed"));
}

}  // namespace
}  // namespace kf
