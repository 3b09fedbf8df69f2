#pragma once
// The settings panel: the sound-effect and music volumes, vibration, the kite's tail and the kite's
// flying sound. It reads the profile when it starts (the first time its panel is shown) and writes
// each change at once. Volumes are not stored: the effects take the slider's value, and the music
// is set to 0.1 when the panel starts.
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/ui/UI.h"

namespace kf {

class Setting : public Component {
 public:
  /// Every sound-effect source of the scene: the audio sources other than the music's, found at
  /// start-up and again at each change of the effects' volume (kites cut since have sounds too).
  std::vector<Ref<AudioSource>> SoundFx;
  /// The surviving music holder's source, found at start-up.
  Ref<AudioSource> Music;
  /// Their values are the volumes, 0 to 1.
  Ref<Slider> musicSlider;
  Ref<Slider> soundSlider;
  /// Element 0 shown while the option is on, element 1 while it is off.
  std::vector<Ref<GameObject>> VibrationSprites;
  std::vector<Ref<GameObject>> TailSprites;
  /// The flying-sound choice, one toggle group: "DefaultToggle" and "FluteToggle".
  std::vector<Ref<Toggle>> KiteSoundToggle;

  static constexpr float kMusicVolume = 0.1f;

  void Start() override;
  void SoundFxSlider(Slider* slider);
  void MusicSlider(Slider* slider);
  /// 0 vibrates when a line fight begins, anything else does not.
  void Vibration(int check);
  /// 0 shows the kite's tail, anything else hides it; while flying the kite changes at once.
  void Tail(int check);
  /// Stores the flying sound of the toggle that is on.
  void CheckKiteSoundToggle();

 private:
  void FindSoundFx();
  void SetEffectsVolume(float volume);
  /// Shows the toggle of the stored flying sound, without telling the toggles' handler.
  void ShowKiteSound();
  static void ShowPair(const std::vector<Ref<GameObject>>& pair, bool on);
  /// The kite's look changes at once while the player flies.
  void RedressFlyingKite();
};

}  // namespace kf
