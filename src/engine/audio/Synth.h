#pragma once
// The sound synthesiser: notes (tones with frequency sweeps, filtered noise) shaped by envelopes,
// mixed into one buffer, with echo and seamless looping; and the game's built-in clips made with it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace kf {

enum class Wave { Sine, Triangle, Square, Saw, Noise };

/// Attack, decay and release in seconds; sustain is the level held after the decay (0..1).
struct Envelope {
  float attack = 0.005f;
  float decay = 0.05f;
  float sustain = 0.7f;
  float release = 0.05f;
};

/// One sound event. For noise the frequencies are the cut-off of its low-pass filter.
struct Note {
  float start = 0.0f;    // seconds into the buffer
  float seconds = 0.1f;  // held this long, then released over envelope.release
  float fromHz = 440.0f;
  float toHz = 0.0f;  // sweeps to this over `seconds` (exponentially); 0 = no sweep
  Wave wave = Wave::Sine;
  float gain = 0.5f;
  Envelope envelope;
  float vibratoHz = 0.0f;
  float vibratoDepth = 0.0f;  // fraction of the frequency
};

class Synth {
 public:
  static constexpr int kSampleRate = 22050;

  /// An empty (silent) buffer of `seconds`.
  explicit Synth(float seconds, int sampleRate = kSampleRate);

  /// Mixes a note in; the part past the end of the buffer is dropped.
  Synth& Add(const Note& note);
  /// Restarts the noise generator from `seed`, so variants of one sound each get noise of their own.
  Synth& Seed(uint32_t seed);
  /// Repeats everything so far every `delaySeconds`, each repeat `feedback` times as loud.
  Synth& Echo(float delaySeconds, float feedback);
  /// Cuts the buffer to `lengthSeconds` so it loops without a click: what sounds past the end is
  /// cross-faded into the start over `fadeSeconds`, or with 0 added onto the start as it rings on.
  Synth& Loop(float lengthSeconds, float fadeSeconds);
  /// 16-bit PCM scaled so the loudest sample reaches `peak` (0..1) of full scale.
  std::shared_ptr<const AudioClip> Build(const std::string& name, float peak = 0.8f) const;
  float seconds() const;

  /// A built-in clip by name (see BuiltInNames(): interface clicks, coins, the prize wheel's
  /// "wheel_tick", wind, the flute, the
  /// music, the line's cut and rub, footsteps "footstep_1".."footstep_4", landings, the end-of-level
  /// phrases "game_over" and "level_complete", the dog's "bark" and "bark_far", "bird_call"), made
  /// on first use and kept for the process; an unknown name logs and gives nullptr.
  static std::shared_ptr<const AudioClip> Clip(const std::string& name);
  /// Makes a built-in clip afresh, without the cache (Clip() keeps what this makes).
  static std::shared_ptr<const AudioClip> Make(const std::string& name);
  /// Makes every built-in clip now, at start-up, so none is made in the middle of play.
  static void Preload();
  static const std::vector<std::string>& BuiltInNames();

 private:
  void AddTone(const Note& note);
  void AddNoise(const Note& note);

  std::vector<float> mix_;
  int rate_;
  static constexpr uint32_t kNoiseSeed = 0x9E3779B9u;
  uint32_t noise_ = kNoiseSeed;  // own generator: sounds must not move the game's random sequence
};

}  // namespace kf
