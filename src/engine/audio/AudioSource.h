#pragma once
// A sound on an object: one clip it plays (once or looped) and any number of one-shots over it.
// Playback is tracked here from the clip's length and the elapsed real time, so isPlaying() tells
// the truth on every output, the silent ones included.
#include <memory>
#include <optional>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace kf {

class Audio;

class AudioSource : public Component {
 public:
  std::shared_ptr<const AudioClip> clip;
  bool loop = false;
  float volume = 1.0f;  // 0..1
  bool mute = false;
  /// Plays `clip` whenever the source becomes enabled and active.
  bool playOnAwake = true;
  /// Heard while the listener is switched off (a game-over phrase over a scene that fell silent);
  /// the master volume still applies.
  bool heardWhenSilenced = false;

  /// Plays `clip` from its start (from the start again when it is already playing).
  void Play();
  /// Stops the clip and every one-shot.
  void Stop();
  /// True while the clip plays: until its length has passed, or until stopped when looping.
  bool isPlaying() const { return main_.has_value(); }
  /// Seconds into the playing clip (0 when not playing).
  float time() const { return main_ ? main_->position : 0.0f; }
  /// Plays a clip over whatever plays, at `volumeScale` of the volume; `clip` and isPlaying() stay.
  void PlayOneShot(std::shared_ptr<const AudioClip> shot, float volumeScale = 1.0f);
  /// One-shots still sounding.
  size_t oneShotsPlaying() const { return shots_.size(); }
  /// The gain the clip is sent at now, before the master volume: 0 while muted, silenced or not
  /// playing.
  float gain() const { return main_ ? main_->gain : 0.0f; }

  /// Moves playback on by `seconds` of real time (the audio system calls this every frame).
  void Advance(Audio& audio, float seconds);
  /// Sends every playing sound at the gain it has now (the audio system calls this when the
  /// listener goes off or on).
  void ApplyGain(Audio& audio);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct Playback {
    std::shared_ptr<const AudioClip> clip;
    float position = 0.0f;
    float scale = 1.0f;
    bool loop = false;
    unsigned voice = 0;
    float gain = 0.0f;
    long startFrame = 0;
  };
  bool CanPlay(const char* what, const AudioClip* sound);
  Playback Begin(Audio& audio, std::shared_ptr<const AudioClip> sound, float scale, bool looped);
  float GainFor(const Audio& audio, float scale) const;
  void ApplyGain(Audio& audio, Playback& playback) const;
  /// Moves one playback on; false once it has ended.
  bool Step(Audio& audio, Playback& playback, float seconds);

  std::optional<Playback> main_;
  std::vector<Playback> shots_;
};

}  // namespace kf
