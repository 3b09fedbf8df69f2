#pragma once
// A sound as samples: mono 16-bit PCM at a sample rate, with a name. Clips are shared and never
// change once made, so sources and the audio system can hold them freely.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kf {

class AudioClip {
 public:
  AudioClip(std::string name, int sampleRate, std::vector<int16_t> samples);

  /// Makes a shared clip (how clips are passed around).
  static std::shared_ptr<const AudioClip> Create(std::string name, int sampleRate, std::vector<int16_t> samples);

  const std::string& name() const { return name_; }
  int sampleRate() const { return sampleRate_; }
  const std::vector<int16_t>& samples() const { return samples_; }
  /// Seconds the clip lasts.
  float length() const;
  /// The loudest sample, 0..32767 (0 = silence).
  int peak() const;
  /// Root mean square level, 0..1.
  float rms() const;
  /// Unique for the process: the audio system keys its uploaded copy by it.
  uint64_t id() const { return id_; }

 private:
  std::string name_;
  int sampleRate_;
  std::vector<int16_t> samples_;
  uint64_t id_;
};

}  // namespace kf
