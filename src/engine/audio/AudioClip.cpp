/*
 * Holds a clip's samples and works out length and loudness from them on each call; the constructor
 * raises the sample rate to at least 1, so length() never divides by zero.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kf {

namespace {
uint64_t NextClipId() {
  static uint64_t next = 0;
  return ++next;
}
}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<int16_t> samples)
    : name_(std::move(name)), sampleRate_(std::max(1, sampleRate)), samples_(std::move(samples)), id_(NextClipId()) {}

std::shared_ptr<const AudioClip> AudioClip::Create(std::string name, int sampleRate, std::vector<int16_t> samples) {
  return std::make_shared<const AudioClip>(std::move(name), sampleRate, std::move(samples));
}

float AudioClip::length() const { return static_cast<float>(samples_.size()) / static_cast<float>(sampleRate_); }

int AudioClip::peak() const {
  int loudest = 0;
  for (int16_t s : samples_) loudest = std::max(loudest, std::abs(static_cast<int>(s)));
  // A sample of -32768 has the absolute value 32768, one past the int16_t maximum, so it is
  // capped.
  return std::min(loudest, 32767);
}

float AudioClip::rms() const {
  if (samples_.empty()) return 0.0f;
  double sum = 0;
  for (int16_t s : samples_) sum += static_cast<double>(s) * s;
  // Samples all at 16384 give 16384 / 32768 = 0.5.
  return static_cast<float>(std::sqrt(sum / static_cast<double>(samples_.size())) / 32768.0);
}

}  // namespace kf
