#include "engine/audio/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <map>
#include <string>

#include "engine/scene/Log.h"

namespace kf {

namespace {

constexpr float kTwoPi = 6.28318531f;

/// sin(2 pi i / kSineSize), one period and one extra entry so interpolation needs no wrap.
constexpr int kSineSize = 1024;
const std::array<float, kSineSize + 1> kSineTable = [] {
  std::array<float, kSineSize + 1> table{};
  for (int i = 0; i <= kSineSize; ++i)
    table[static_cast<size_t>(i)] = std::sin(kTwoPi * static_cast<float>(i) / kSineSize);
  return table;
}();

/// sin(2 pi phase) for phase 0..1 from the table: the synthesiser runs at start-up, where a few
/// milliseconds matter, and the table's error (below 1e-5) is far under 16-bit resolution.
inline float TableSine(float phase) {
  const float at = phase * kSineSize;
  const int i = std::clamp(static_cast<int>(at), 0, kSineSize - 1);
  const float frac = at - static_cast<float>(i);
  const auto index = static_cast<size_t>(i);
  return kSineTable[index] + (kSineTable[index + 1] - kSineTable[index]) * frac;
}

/// One period of a wave at phase 0..1; the wave is a template argument so each note's loop is
/// compiled for its own wave.
template <Wave W>
inline float Shape(float phase) {
  if constexpr (W == Wave::Sine) return TableSine(phase);
  if constexpr (W == Wave::Triangle) return 4.0f * std::fabs(phase - 0.5f) - 1.0f;
  if constexpr (W == Wave::Square) return phase < 0.5f ? 1.0f : -1.0f;
  if constexpr (W == Wave::Saw) return 2.0f * phase - 1.0f;
  return 0.0f;
}

/// A straight piece of an envelope: from sample `begin` of the note the level starts at `level`
/// and changes by `step` a sample until `end`.
struct Ramp {
  long begin, end;
  float level, step;
};

/// The envelope as up to four ramps: attack, decay, sustain (each cut where the note is let go
/// after `held` samples), then the release from whatever level it had reached.
int EnvelopeRamps(const Envelope& e, long held, float rate, Ramp out[4]) {
  const long attack = std::max(1L, std::lround(e.attack * rate));
  const long decay = std::max(1L, std::lround(e.decay * rate));
  const long release = std::lround(std::max(0.0f, e.release) * rate);
  const float sustain = std::clamp(e.sustain, 0.0f, 1.0f);
  const Ramp stages[3] = {{0, attack, 0.0f, 1.0f / static_cast<float>(attack)},
                          {attack, attack + decay, 1.0f, (sustain - 1.0f) / static_cast<float>(decay)},
                          {attack + decay, held, sustain, 0.0f}};
  int count = 0;
  float letGo = 0.0f;
  for (const Ramp& stage : stages) {
    if (stage.begin >= held) break;
    Ramp piece = stage;
    piece.end = std::min(stage.end, held);
    out[count++] = piece;
    letGo = piece.level + piece.step * static_cast<float>(piece.end - piece.begin);
  }
  if (release > 0) out[count++] = {held, held + release, letGo, -letGo / static_cast<float>(release)};
  return count;
}

/// Mixes `gain` x envelope x the oscillator's samples into `mix` from sample `first` on. The
/// oscillator is called for every sample of the note (it keeps its own phase), even those that
/// fall before the buffer.
template <class Oscillator>
void Render(std::vector<float>& mix, long first, const Ramp* ramps, int count, float gain, Oscillator&& next) {
  const long size = static_cast<long>(mix.size());
  for (int r = 0; r < count; ++r) {
    float level = ramps[r].level;
    for (long i = ramps[r].begin; i < ramps[r].end; ++i, level += ramps[r].step) {
      const float sample = next(i);
      const long at = first + i;
      if (at >= size) return;
      if (at >= 0) mix[static_cast<size_t>(at)] += gain * level * sample;
    }
  }
}

/// Per-sample factor that takes `from` to `to` in `samples` steps (an exponential sweep).
float SweepFactor(float from, float to, float samples) {
  if (to <= 0.0f || from <= 0.0f || samples < 1.0f) return 1.0f;
  return std::pow(to / from, 1.0f / samples);
}

template <Wave W>
void RenderTone(std::vector<float>& mix, float rate, const Note& note, const Ramp* ramps, int count, long first) {
  const float sweepSamples = note.seconds * rate;
  const float factor = SweepFactor(note.fromHz, note.toHz, sweepSamples);
  const bool vibrato = note.vibratoDepth > 0.0f;
  const float vibratoStep = note.vibratoHz / rate;
  float step = note.fromHz / rate;  // phase advance per sample
  float phase = 0.0f;
  float vibratoPhase = 0.0f;
  Render(mix, first, ramps, count, note.gain, [&](long i) {
    const float out = Shape<W>(phase);
    float advance = step;
    if (vibrato) {
      advance *= 1.0f + note.vibratoDepth * TableSine(vibratoPhase);
      vibratoPhase += vibratoStep;
      if (vibratoPhase >= 1.0f) vibratoPhase -= std::floor(vibratoPhase);
    }
    phase += advance;
    if (phase >= 1.0f) phase -= std::floor(phase);
    if (static_cast<float>(i) < sweepSamples) step *= factor;
    return out;
  });
}

}  // namespace

Synth::Synth(float seconds, int sampleRate)
    : mix_(static_cast<size_t>(std::max(0.0f, seconds) * static_cast<float>(std::max(1, sampleRate)))),
      rate_(std::max(1, sampleRate)) {}

float Synth::seconds() const { return static_cast<float>(mix_.size()) / static_cast<float>(rate_); }

Synth& Synth::Add(const Note& note) {
  if (note.wave == Wave::Noise)
    AddNoise(note);
  else
    AddTone(note);
  return *this;
}

void Synth::AddTone(const Note& note) {
  const float rate = static_cast<float>(rate_);
  Ramp ramps[4];
  const int count = EnvelopeRamps(note.envelope, std::lround(note.seconds * rate), rate, ramps);
  const long first = std::lround(note.start * rate);
  switch (note.wave) {
    case Wave::Sine: RenderTone<Wave::Sine>(mix_, rate, note, ramps, count, first); break;
    case Wave::Triangle: RenderTone<Wave::Triangle>(mix_, rate, note, ramps, count, first); break;
    case Wave::Square: RenderTone<Wave::Square>(mix_, rate, note, ramps, count, first); break;
    case Wave::Saw: RenderTone<Wave::Saw>(mix_, rate, note, ramps, count, first); break;
    case Wave::Noise: break;
  }
}

void Synth::AddNoise(const Note& note) {
  const float rate = static_cast<float>(rate_);
  Ramp ramps[4];
  const int count = EnvelopeRamps(note.envelope, std::lround(note.seconds * rate), rate, ramps);
  const float sweepSamples = note.seconds * rate;
  const float factor = SweepFactor(note.fromHz, note.toHz, sweepSamples);
  float cutoff = note.fromHz;
  float filtered = 0.0f;
  Render(mix_, std::lround(note.start * rate), ramps, count, note.gain, [&](long i) {
    // xorshift32: cheap, and the same sound on every run.
    noise_ ^= noise_ << 13;
    noise_ ^= noise_ >> 17;
    noise_ ^= noise_ << 5;
    const float white = static_cast<float>(noise_) / 2147483648.0f - 1.0f;
    // One-pole low-pass; the coefficient is the usual 1 - e^(-w) without the exponential.
    const float w = kTwoPi * cutoff / rate;
    filtered += (white - filtered) * (w / (1.0f + w));
    if (static_cast<float>(i) < sweepSamples) cutoff *= factor;
    return filtered;
  });
}

Synth& Synth::Seed(uint32_t seed) {
  noise_ = seed != 0 ? seed : kNoiseSeed;  // xorshift never leaves 0: that seed would be silence
  return *this;
}

Synth& Synth::Echo(float delaySeconds, float feedback) {
  const size_t delay = static_cast<size_t>(std::max(0.0f, delaySeconds) * static_cast<float>(rate_));
  if (delay == 0) return *this;
  // Reading samples that already carry echoes gives the repeats of repeats.
  for (size_t i = delay; i < mix_.size(); ++i) mix_[i] += mix_[i - delay] * feedback;
  return *this;
}

Synth& Synth::Loop(float lengthSeconds, float fadeSeconds) {
  const size_t length = static_cast<size_t>(std::max(0.0f, lengthSeconds) * static_cast<float>(rate_));
  if (length == 0) return *this;
  if (mix_.size() < length) mix_.resize(length, 0.0f);
  const size_t tail = mix_.size() - length;
  const size_t fade = std::min({static_cast<size_t>(std::max(0.0f, fadeSeconds) * static_cast<float>(rate_)), tail, length});
  if (fade == 0) {
    for (size_t i = 0; i < tail; ++i) mix_[i % length] += mix_[length + i];
  } else {
    // The sample after the last one is the first; it must continue the tail where it was cut.
    for (size_t i = 0; i < fade; ++i) {
      const float in = static_cast<float>(i) / static_cast<float>(fade);
      mix_[i] = mix_[i] * in + mix_[length + i] * (1.0f - in);
    }
  }
  mix_.resize(length);
  return *this;
}

std::shared_ptr<const AudioClip> Synth::Build(const std::string& name, float peak) const {
  float loudest = 0.0f;
  for (float s : mix_) loudest = std::max(loudest, std::fabs(s));
  const float scale = loudest > 0.0f ? std::clamp(peak, 0.0f, 1.0f) * 32767.0f / loudest : 0.0f;
  std::vector<int16_t> samples(mix_.size());
  for (size_t i = 0; i < mix_.size(); ++i)
    samples[i] = static_cast<int16_t>(std::lrint(std::clamp(mix_[i] * scale, -32767.0f, 32767.0f)));
  return AudioClip::Create(name, rate_, std::move(samples));
}

// --- the built-in clips --------------------------------------------------------------------------

namespace {

float Midi(int note) { return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f); }

std::shared_ptr<const AudioClip> MakeClick() {
  Synth s(0.06f);
  s.Add({.seconds = 0.012f, .fromHz = 2400, .toHz = 1200, .gain = 0.8f, .envelope = {0.001f, 0.01f, 0.3f, 0.02f}});
  s.Add({.seconds = 0.004f, .fromHz = 6000, .wave = Wave::Noise, .gain = 0.4f, .envelope = {0.0005f, 0.003f, 0.0f, 0.002f}});
  return s.Build("click", 0.6f);
}

std::shared_ptr<const AudioClip> MakeCoin() {
  Synth s(0.5f);
  s.Add({.seconds = 0.07f, .fromHz = Midi(83), .wave = Wave::Square, .gain = 0.3f, .envelope = {0.002f, 0.02f, 0.8f, 0.01f}});
  s.Add({.start = 0.07f, .seconds = 0.25f, .fromHz = Midi(88), .wave = Wave::Square, .gain = 0.3f,
         .envelope = {0.002f, 0.25f, 0.0f, 0.15f}});
  s.Add({.start = 0.07f, .seconds = 0.2f, .fromHz = Midi(100), .gain = 0.15f, .envelope = {0.001f, 0.2f, 0.0f, 0.1f}});
  s.Echo(0.09f, 0.25f);
  return s.Build("coin", 0.6f);
}

std::shared_ptr<const AudioClip> MakeWheelTick() {
  // One peg of the prize wheel snapping past its pointer: a hard wooden knock and a short
  // ring, then silence to the end of a tenth of a second, so the clip looped ticks ten times a
  // second while the wheel turns.
  Synth s(0.1f);
  s.Seed(41u);
  s.Add({.seconds = 0.006f, .fromHz = 3800, .toHz = 1500, .wave = Wave::Noise, .gain = 0.5f,
         .envelope = {0.0005f, 0.004f, 0.0f, 0.006f}});
  s.Add({.seconds = 0.012f, .fromHz = 1900, .toHz = 1300, .wave = Wave::Triangle, .gain = 0.5f,
         .envelope = {0.0008f, 0.01f, 0.2f, 0.02f}});
  s.Add({.seconds = 0.02f, .fromHz = 520, .toHz = 380, .gain = 0.35f, .envelope = {0.001f, 0.02f, 0.1f, 0.025f}});
  return s.Build("wheel_tick", 0.6f);
}

std::shared_ptr<const AudioClip> MakeWhoosh() {
  // Wind on the kite: a gust that rises and falls over a steady breeze, two seconds around.
  Synth s(2.4f);
  s.Add({.seconds = 2.2f, .fromHz = 400, .wave = Wave::Noise, .gain = 0.25f, .envelope = {0.01f, 0.01f, 1.0f, 0.2f}});
  s.Add({.seconds = 1.1f, .fromHz = 250, .toHz = 1400, .wave = Wave::Noise, .gain = 0.6f, .envelope = {0.4f, 0.3f, 0.8f, 0.4f}});
  s.Add({.start = 0.9f, .seconds = 1.1f, .fromHz = 1400, .toHz = 300, .wave = Wave::Noise, .gain = 0.6f,
         .envelope = {0.3f, 0.3f, 0.8f, 0.4f}});
  s.Loop(2.0f, 0.3f);
  return s.Build("whoosh", 0.6f);
}

std::shared_ptr<const AudioClip> MakeFlute() {
  // A soft pentatonic phrase in D, breathy, four seconds on a loop.
  struct Phrase {
    float start, seconds;
    int note;
  };
  const Phrase phrase[] = {{0.0f, 0.45f, 81}, {0.5f, 0.45f, 78}, {1.0f, 0.45f, 76},
                           {1.5f, 0.9f, 74},  {2.5f, 0.45f, 76}, {3.0f, 0.85f, 78}};
  const Envelope breath{0.06f, 0.1f, 0.8f, 0.15f};
  Synth s(4.6f);
  for (const Phrase& p : phrase) {
    const float hz = Midi(p.note);
    s.Add({.start = p.start, .seconds = p.seconds, .fromHz = hz, .gain = 0.5f, .envelope = breath,
           .vibratoHz = 5.0f, .vibratoDepth = 0.006f});
    s.Add({.start = p.start, .seconds = p.seconds, .fromHz = 2 * hz, .gain = 0.08f, .envelope = breath});
    s.Add({.start = p.start, .seconds = p.seconds, .fromHz = 3000, .wave = Wave::Noise, .gain = 0.05f, .envelope = breath});
  }
  s.Echo(0.25f, 0.2f);
  s.Loop(4.0f, 0.0f);
  return s.Build("flute", 0.6f);
}

std::shared_ptr<const AudioClip> MakeCut() {
  // The line snapping: a hard crack, the freed end whipping a moment later, a short twang of the
  // released tension and the swish of the loose line, all over within a fifth of a second.
  Synth s(0.4f);
  s.Add({.seconds = 0.008f, .fromHz = 6000, .wave = Wave::Noise, .gain = 0.7f, .envelope = {0.0008f, 0.008f, 0.0f, 0.012f}});
  s.Add({.start = 0.014f, .seconds = 0.004f, .fromHz = 6000, .wave = Wave::Noise, .gain = 0.5f,
         .envelope = {0.0008f, 0.004f, 0.0f, 0.01f}});
  s.Add({.seconds = 0.08f, .fromHz = 1400, .toHz = 380, .wave = Wave::Triangle, .gain = 0.4f,
         .envelope = {0.001f, 0.08f, 0.0f, 0.05f}});
  s.Add({.start = 0.01f, .seconds = 0.09f, .fromHz = 3000, .toHz = 700, .wave = Wave::Noise, .gain = 0.5f,
         .envelope = {0.005f, 0.05f, 0.3f, 0.08f}});
  return s.Build("cut", 0.85f);
}

/// A pseudo-random value 0..1 from an integer: fixed patterns that do not sound fixed.
float Scatter(uint32_t i) {
  i = (i ^ 61u) ^ (i >> 16);
  i *= 9u;
  i ^= i >> 4;
  i *= 0x27d4eb2du;
  i ^= i >> 15;
  return static_cast<float>(i & 0xFFFFu) / 65535.0f;
}

std::shared_ptr<const AudioClip> MakeLineRub() {
  // Two lines sawing across each other: strands catching and slipping (short bright grains at an
  // uneven pace) over a hiss and a low rasp, with the pressure swelling once a pass. The grains and
  // the bed run past the end so the loop cross-fades into sound, not into an attack.
  constexpr float kLength = 1.0f;
  constexpr float kFade = 0.12f;
  constexpr int kGrains = 40;
  Synth s(kLength + kFade + 0.05f);
  s.Seed(0x5EEDu);
  s.Add({.start = -0.1f, .seconds = kLength + kFade + 0.1f, .fromHz = 2500, .wave = Wave::Noise, .gain = 0.2f,
         .envelope = {0.01f, 0.01f, 1.0f, 0.0f}});
  s.Add({.start = -0.1f, .seconds = kLength + kFade + 0.1f, .fromHz = 190, .wave = Wave::Saw, .gain = 0.05f,
         .envelope = {0.01f, 0.01f, 1.0f, 0.0f}, .vibratoHz = 9.0f, .vibratoDepth = 0.04f});
  for (int g = 0; g < kGrains + 6; ++g) {
    const float at = (static_cast<float>(g) + 0.6f * Scatter(static_cast<uint32_t>(g))) * kLength / kGrains - 0.05f;
    const float pressure = 0.75f + 0.25f * std::sin(kTwoPi * at / kLength);  // one swell a pass: it loops
    const float grip = Scatter(static_cast<uint32_t>(g + 101));
    s.Add({.start = at, .seconds = 0.006f + 0.014f * grip, .fromHz = 3000 + 3500 * Scatter(static_cast<uint32_t>(g + 211)),
           .wave = Wave::Noise, .gain = pressure * (0.2f + 0.3f * grip), .envelope = {0.002f, 0.01f, 0.4f, 0.015f}});
  }
  s.Loop(kLength, kFade);
  return s.Build("line_rub", 0.8f);
}

/// One step on grass: the heel's rustle over a soft thump, the toe's lighter rustle just after.
struct Step {
  float rustleHz, thumpHz, toeDelay, toeGain;
  uint32_t seed;
};

std::shared_ptr<const AudioClip> MakeFootstep(int variant) {
  // Variants differ in the grass (brightness), the foot (pitch of the thump), the roll of the foot
  // and the noise itself, so a walk never repeats one sample.
  const Step steps[] = {{2200, 85, 0.045f, 0.7f, 11u}, {2600, 95, 0.06f, 0.55f, 23u},
                        {1900, 78, 0.05f, 0.8f, 37u},  {2400, 90, 0.07f, 0.6f, 41u}};
  const Step& v = steps[variant];
  Synth s(0.2f);
  s.Seed(v.seed);
  s.Add({.seconds = 0.03f, .fromHz = v.rustleHz, .toHz = 0.6f * v.rustleHz, .wave = Wave::Noise, .gain = 0.6f,
         .envelope = {0.004f, 0.03f, 0.3f, 0.05f}});
  s.Add({.seconds = 0.05f, .fromHz = v.thumpHz, .toHz = 0.6f * v.thumpHz, .gain = 0.5f, .envelope = {0.004f, 0.05f, 0.0f, 0.04f}});
  s.Add({.start = v.toeDelay, .seconds = 0.025f, .fromHz = 1.2f * v.rustleHz, .toHz = 0.7f * v.rustleHz,
         .wave = Wave::Noise, .gain = 0.6f * v.toeGain, .envelope = {0.003f, 0.025f, 0.2f, 0.05f}});
  return s.Build("footstep_" + std::to_string(variant + 1), 0.65f);
}

std::shared_ptr<const AudioClip> MakeLanding() {
  // A kite settling on grass: light, so a soft low thud, a hollow knock of the frame, the rustle of
  // the grass and the sail's flap, and one small bounce.
  Synth s(0.45f);
  s.Add({.seconds = 0.09f, .fromHz = 110, .toHz = 55, .gain = 0.8f, .envelope = {0.004f, 0.09f, 0.0f, 0.06f}});
  s.Add({.seconds = 0.05f, .fromHz = 180, .toHz = 90, .wave = Wave::Triangle, .gain = 0.2f, .envelope = {0.004f, 0.05f, 0.0f, 0.04f}});
  s.Add({.seconds = 0.12f, .fromHz = 1800, .toHz = 700, .wave = Wave::Noise, .gain = 0.5f, .envelope = {0.004f, 0.05f, 0.4f, 0.1f}});
  s.Add({.start = 0.02f, .seconds = 0.02f, .fromHz = 4000, .wave = Wave::Noise, .gain = 0.2f, .envelope = {0.003f, 0.02f, 0.0f, 0.03f}});
  s.Add({.start = 0.11f, .seconds = 0.04f, .fromHz = 90, .toHz = 60, .gain = 0.25f, .envelope = {0.004f, 0.04f, 0.0f, 0.04f}});
  return s.Build("landing", 0.65f);
}

/// A note of a short phrase: a soft triangle with a quiet octave above it.
struct PhraseNote {
  float start, seconds;
  int note;
};

void AddPhrase(Synth& s, const PhraseNote* notes, size_t count, Wave colour, float colourGain, const Envelope& shape) {
  for (size_t i = 0; i < count; ++i) {
    const PhraseNote& n = notes[i];
    const float hz = Midi(n.note);
    s.Add({.start = n.start, .seconds = n.seconds, .fromHz = hz, .wave = Wave::Triangle, .gain = 0.35f, .envelope = shape});
    s.Add({.start = n.start, .seconds = n.seconds, .fromHz = 2 * hz, .wave = colour, .gain = colourGain, .envelope = shape});
  }
}

std::shared_ptr<const AudioClip> MakeGameOver() {
  // Falling down a C minor chord, the last note held and sinking a little as it dies away.
  const PhraseNote fall[] = {{0.0f, 0.2f, 72}, {0.25f, 0.2f, 67}, {0.5f, 0.2f, 63}};
  const Envelope soft{0.01f, 0.08f, 0.75f, 0.12f};
  Synth s(2.4f);
  AddPhrase(s, fall, std::size(fall), Wave::Sine, 0.1f, soft);
  const float last = Midi(60);
  const Envelope fade{0.01f, 0.3f, 0.6f, 0.4f};
  s.Add({.start = 0.75f, .seconds = 0.7f, .fromHz = last, .toHz = 0.96f * last, .wave = Wave::Triangle, .gain = 0.4f,
         .envelope = fade, .vibratoHz = 5.0f, .vibratoDepth = 0.006f});
  s.Add({.start = 0.75f, .seconds = 0.7f, .fromHz = 2 * last, .toHz = 1.92f * last, .gain = 0.1f, .envelope = fade});
  s.Echo(0.18f, 0.2f);
  return s.Build("game_over", 0.6f);
}

std::shared_ptr<const AudioClip> MakeLevelComplete() {
  // Up a C major arpeggio to a held top C over its chord, with a bell on the arrival.
  const PhraseNote rise[] = {{0.0f, 0.09f, 72}, {0.11f, 0.09f, 76}, {0.22f, 0.09f, 79}, {0.33f, 0.6f, 84},
                             {0.33f, 0.6f, 76}, {0.33f, 0.6f, 79}};
  const Envelope bright{0.004f, 0.06f, 0.7f, 0.3f};
  Synth s(1.6f);
  AddPhrase(s, rise, std::size(rise), Wave::Square, 0.06f, bright);
  s.Add({.start = 0.33f, .seconds = 0.05f, .fromHz = Midi(96), .gain = 0.15f, .envelope = {0.002f, 0.05f, 0.0f, 0.4f}});
  s.Echo(0.12f, 0.25f);
  return s.Build("level_complete", 0.7f);
}

std::shared_ptr<const AudioClip> MakeGroundHit() {
  Synth s(0.45f);
  s.Add({.seconds = 0.3f, .fromHz = 140, .toHz = 40, .gain = 0.9f, .envelope = {0.002f, 0.25f, 0.0f, 0.1f}});
  s.Add({.seconds = 0.08f, .fromHz = 900, .toHz = 200, .wave = Wave::Noise, .gain = 0.6f, .envelope = {0.001f, 0.08f, 0.0f, 0.05f}});
  return s.Build("ground_hit", 0.5f);
}

/// One "woof" at `at`: a voiced bark that falls in pitch, its rough edge, and a breath of noise.
void AddWoof(Synth& s, float at, float pitch) {
  const Envelope snap{0.006f, 0.05f, 0.55f, 0.06f};
  s.Add({.start = at, .seconds = 0.11f, .fromHz = 1.4f * pitch, .toHz = 0.75f * pitch, .wave = Wave::Saw, .gain = 0.45f,
         .envelope = snap, .vibratoHz = 38.0f, .vibratoDepth = 0.04f});
  s.Add({.start = at, .seconds = 0.1f, .fromHz = 2.8f * pitch, .toHz = 1.5f * pitch, .wave = Wave::Square, .gain = 0.12f,
         .envelope = snap});
  s.Add({.start = at, .seconds = 0.08f, .fromHz = 2400, .toHz = 900, .wave = Wave::Noise, .gain = 0.35f,
         .envelope = {0.003f, 0.04f, 0.3f, 0.05f}});
}

std::shared_ptr<const AudioClip> MakeBark() {
  // Two eager barks: the dog sets off after a kite.
  Synth s(0.55f);
  s.Seed(53u);
  AddWoof(s, 0.0f, 420.0f);
  AddWoof(s, 0.24f, 460.0f);
  return s.Build("bark", 0.75f);
}

std::shared_ptr<const AudioClip> MakeBarkFar() {
  // One bark higher and shorter, and a little whine after it: the dog calls while it runs.
  Synth s(0.6f);
  s.Seed(59u);
  AddWoof(s, 0.0f, 520.0f);
  s.Add({.start = 0.18f, .seconds = 0.25f, .fromHz = 900, .toHz = 1250, .wave = Wave::Triangle, .gain = 0.18f,
         .envelope = {0.04f, 0.1f, 0.6f, 0.12f}, .vibratoHz = 7.0f, .vibratoDepth = 0.02f});
  return s.Build("bark_far", 0.7f);
}

std::shared_ptr<const AudioClip> MakeBirdCall() {
  // A bird overhead: three quick rising chirps and a falling trill.
  Synth s(0.7f);
  const Envelope chirp{0.004f, 0.03f, 0.5f, 0.03f};
  for (int i = 0; i < 3; ++i)
    s.Add({.start = 0.11f * static_cast<float>(i), .seconds = 0.05f, .fromHz = 2600, .toHz = 4200, .gain = 0.4f,
           .envelope = chirp});
  s.Add({.start = 0.36f, .seconds = 0.2f, .fromHz = 3800, .toHz = 2400, .gain = 0.35f, .envelope = {0.01f, 0.05f, 0.7f, 0.08f},
         .vibratoHz = 28.0f, .vibratoDepth = 0.05f});
  s.Echo(0.14f, 0.2f);
  return s.Build("bird_call", 0.55f);
}

std::shared_ptr<const AudioClip> MakeMusic() {
  // Four bars at 120 beats a minute over C, G, Am, F: bass on the beat, an arpeggio in eighths,
  // a pentatonic tune, a kick and a hi-hat. Eight seconds, looping.
  constexpr float kBeat = 0.5f;
  const int roots[4] = {48, 43, 45, 41};
  const int chords[4][3] = {{60, 64, 67}, {67, 71, 74}, {69, 72, 76}, {65, 69, 72}};
  struct Tune {
    float beat, beats;
    int note;
  };
  const Tune tune[] = {{0, 1, 76},    {1, 1, 79},    {2, 0.5f, 81},  {2.5f, 0.5f, 79}, {3, 1, 76},
                       {4, 1, 74},    {5, 1, 79},    {6, 0.5f, 79},  {6.5f, 0.5f, 81}, {7, 1, 79},
                       {8, 1, 84},    {9, 1, 81},    {10, 0.5f, 79}, {10.5f, 0.5f, 76}, {11, 1, 81},
                       {12, 1, 81},   {13, 0.5f, 79}, {13.5f, 0.5f, 76}, {14, 1, 74},  {15, 1, 72}};
  Synth s(8.6f);
  for (int bar = 0; bar < 4; ++bar) {
    for (int beat = 0; beat < 4; ++beat) {
      const float at = static_cast<float>(bar * 4 + beat) * kBeat;
      s.Add({.start = at, .seconds = 0.4f, .fromHz = Midi(roots[bar]), .wave = Wave::Triangle, .gain = 0.35f,
             .envelope = {0.005f, 0.1f, 0.6f, 0.05f}});
      s.Add({.start = at + kBeat / 2, .seconds = 0.03f, .fromHz = 8000, .wave = Wave::Noise, .gain = 0.15f,
             .envelope = {0.001f, 0.03f, 0.0f, 0.02f}});
      if (beat % 2 == 0)
        s.Add({.start = at, .seconds = 0.12f, .fromHz = 150, .toHz = 50, .gain = 0.5f, .envelope = {0.001f, 0.12f, 0.0f, 0.05f}});
      for (int half = 0; half < 2; ++half)
        s.Add({.start = at + static_cast<float>(half) * kBeat / 2, .seconds = 0.18f,
               .fromHz = Midi(chords[bar][(beat * 2 + half) % 3]), .wave = Wave::Square, .gain = 0.07f,
               .envelope = {0.002f, 0.08f, 0.3f, 0.05f}});
    }
  }
  for (const Tune& n : tune)
    s.Add({.start = n.beat * kBeat, .seconds = n.beats * kBeat * 0.85f, .fromHz = Midi(n.note), .wave = Wave::Triangle,
           .gain = 0.3f, .envelope = {0.01f, 0.1f, 0.7f, 0.1f}, .vibratoHz = 6.0f, .vibratoDepth = 0.004f});
  s.Loop(16 * kBeat, 0.0f);
  return s.Build("music", 0.7f);
}

using ClipMaker = std::shared_ptr<const AudioClip> (*)();

struct BuiltIn {
  std::string name;
  ClipMaker make;
};

/// Every built-in clip and how it is made, in the order Preload() makes them.
const std::vector<BuiltIn>& BuiltIns() {
  static const std::vector<BuiltIn> builtIns = {
      {"click", MakeClick},
      {"coin", MakeCoin},
      {"wheel_tick", MakeWheelTick},
      {"whoosh", MakeWhoosh},
      {"flute", MakeFlute},
      {"cut", MakeCut},
      {"music", MakeMusic},
      {"ground_hit", MakeGroundHit},
      {"footstep_1", [] { return MakeFootstep(0); }},
      {"footstep_2", [] { return MakeFootstep(1); }},
      {"footstep_3", [] { return MakeFootstep(2); }},
      {"footstep_4", [] { return MakeFootstep(3); }},
      {"landing", MakeLanding},
      {"line_rub", MakeLineRub},
      {"game_over", MakeGameOver},
      {"level_complete", MakeLevelComplete},
      {"bark", MakeBark},
      {"bark_far", MakeBarkFar},
      {"bird_call", MakeBirdCall},
  };
  return builtIns;
}

std::map<std::string, std::shared_ptr<const AudioClip>>& Cache() {
  static std::map<std::string, std::shared_ptr<const AudioClip>> cache;
  return cache;
}

}  // namespace

std::shared_ptr<const AudioClip> Synth::Make(const std::string& name) {
  for (const BuiltIn& builtIn : BuiltIns())
    if (builtIn.name == name) return builtIn.make();
  Log::Warning(Str("no built-in sound \"", name, "\""));
  return nullptr;
}

std::shared_ptr<const AudioClip> Synth::Clip(const std::string& name) {
  auto& cache = Cache();
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  auto clip = Make(name);
  if (clip) cache[name] = clip;
  return clip;
}

void Synth::Preload() {
  for (const std::string& name : BuiltInNames()) Clip(name);
}

const std::vector<std::string>& Synth::BuiltInNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (const BuiltIn& builtIn : BuiltIns()) all.push_back(builtIn.name);
    return all;
  }();
  return names;
}

}  // namespace kf
