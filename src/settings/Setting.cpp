/*
 * Connects the settings widgets to the audio sources and the player's profile. Start() finds the
 * sources, applies the starting volumes and shows the stored choices. After that the handlers act
 * one by one: volume changes go straight to the sources, while vibration, tail and flying sound
 * are written to the record and saved.
 */
#include "settings/Setting.h"

#include <algorithm>

#include "core/PlayerDataManager.h"
#include "engine/scene/Log.h"
#include "engine/scene/World.h"
#include "kite/SPGameManager.h"
#include "settings/Music.h"

namespace kf {
namespace {
constexpr const char* kDefaultToggle = "DefaultToggle";
constexpr const char* kFluteToggle = "FluteToggle";
}  // namespace

void Setting::Start() {
  // Must come before FindSoundFx(), which leaves out this source; otherwise the music would take
  // the effects' volume. Before "::" the name means the class, not the member.
  Music = Music::Source();
  FindSoundFx();
  if (soundSlider) SetEffectsVolume(soundSlider->value());
  Music::SetVolume(kMusicVolume);
  // Moves the handle without calling the slider's handler, as the volume is already set.
  if (musicSlider) musicSlider->SetValueWithoutNotify(kMusicVolume);
  const PlayerData& record = PlayerDataManager::Record();
  ShowPair(VibrationSprites, record.Vibration == 0);
  // The flag is inverted: Tail(0) stores false, and false lights element 0.
  ShowPair(TailSprites, !record.KiteTail);
  ShowKiteSound();
}

void Setting::FindSoundFx() {
  SoundFx.clear();
  for (AudioSource* source : world().FindObjectsOfType<AudioSource>(true))
    if (source != Music.get()) SoundFx.push_back(source);
}

void Setting::SetEffectsVolume(float volume) {
  for (const Ref<AudioSource>& source : SoundFx)
    if (source) source->volume = volume;
}

void Setting::SoundFxSlider(Slider* slider) {
  if (!slider) return;
  // The list is rebuilt first, so sources created since the last change get the new volume too.
  FindSoundFx();
  SetEffectsVolume(slider->value());
}

void Setting::MusicSlider(Slider* slider) {
  if (!slider) return;
  if (!Music) Music = Music::Source();  // a holder may have appeared since the panel started
  if (Music) Music->volume = slider->value();
  else Log::Info("Setting: no music holder survives; the music volume is not set");
}

void Setting::ShowPair(const std::vector<Ref<GameObject>>& pair, bool on) {
  if (pair.size() > 0 && pair[0]) pair[0]->SetActive(on);
  if (pair.size() > 1 && pair[1]) pair[1]->SetActive(!on);
}

void Setting::Vibration(int check) {
  PlayerDataManager::Record().Vibration = check;
  PlayerDataManager::SaveData();
  ShowPair(VibrationSprites, check == 0);
}

void Setting::Tail(int check) {
  PlayerDataManager::Record().KiteTail = check != 0;
  PlayerDataManager::SaveData();
  ShowPair(TailSprites, check == 0);
  RedressFlyingKite();
}

void Setting::RedressFlyingKite() {
  SPGameManager* manager = SPGameManager::instance.get();
  // The empty check guards the access to element 0, and an inactive kite does not count as flying.
  const bool flying = manager && !manager->KiteControllsAry.empty() && manager->KiteControllsAry[0] &&
                      manager->KiteControllsAry[0]->activeInHierarchy();
  if (!flying) return;
  // The kite's dresser (its picture and tail) is not part of this build yet.
  Log::Info("Setting: no KiteTextures on the kite; its tail changes the next time it is dressed");
}

void Setting::ShowKiteSound() {
  // A stored sound outside the two is shown as the nearer one; the profile keeps what it holds.
  const int chosen = std::clamp(PlayerDataManager::Record().KiteSound, 0, 1);
  for (const Ref<Toggle>& toggle : KiteSoundToggle) {
    if (!toggle) continue;
    const std::string& name = toggle->gameObject().name;
    // Each toggle is set explicitly, on or off, so the group ends up matching the record whatever
    // it showed before.
    toggle->SetIsOnWithoutNotify((name == kDefaultToggle && chosen == 0) || (name == kFluteToggle && chosen == 1));
  }
}

void Setting::CheckKiteSoundToggle() {
  for (const Ref<Toggle>& toggle : KiteSoundToggle) {
    // Toggles that are off are passed over, so a call made while none is on leaves the record
    // unchanged and saves nothing.
    if (!toggle || !toggle->isOn()) continue;
    const std::string& name = toggle->gameObject().name;
    if (name == kDefaultToggle) {
      PlayerDataManager::Record().KiteSound = 0;
      PlayerDataManager::SaveData();
    } else if (name == kFluteToggle) {
      PlayerDataManager::Record().KiteSound = 1;
      PlayerDataManager::SaveData();
    }
  }
}

}  // namespace kf
