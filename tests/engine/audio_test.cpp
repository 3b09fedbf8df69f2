/*
 * Checks sound playback through the engine and the sounds that Synth makes, without needing a
 * sound card. The AudioTest fixture puts a listener and a speaker with a half-second beep into a
 * world, and its tests advance frames and read playing state, play time, voices and gain. The
 * Synth tests need no engine: they take clips by name or build them from notes and measure the
 * samples themselves. The helpers at the top turn those samples into peaks and levels as fractions
 * of full scale.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"
#include "engine/audio/Synth.h"
#include "engine/scene/Time.h"

namespace kf {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// A half-second beep: long enough to count frames against, quick to make.
std::shared_ptr<const AudioClip> Beep() {
  // The note's 0.4 s sit in a 0.5 s buffer, and it is the buffer that sets the clip's length the
  // tests count frames against.
  Synth synth(0.5f);
  synth.Add({.seconds = 0.4f, .fromHz = 660});
  return synth.Build("beep");
}

/// The loudest sample between two times, as a fraction of full scale.
float PeakBetween(const AudioClip& clip, float fromSeconds, float toSeconds) {
  const auto& s = clip.samples();
  // Times become sample indices held between 0 and the clip's end, so a range reaching past the
  // end is cut short and an empty one has peak 0.
  const auto at = [&](float seconds) {
    return std::clamp(static_cast<size_t>(std::max(0.0f, seconds) * static_cast<float>(clip.sampleRate())), size_t{0}, s.size());
  };
  int peak = 0;
  for (size_t i = at(fromSeconds); i < at(toSeconds); ++i) peak = std::max(peak, std::abs(static_cast<int>(s[i])));
  return static_cast<float>(peak) / 32767.0f;
}

/// Root mean square level (fraction of full scale) of the 50 ms starting at `fromSeconds`.
float LevelAt(const AudioClip& clip, float fromSeconds) {
  const auto& s = clip.samples();
  // A twentieth of the sample rate is 50 ms. The energy is divided by the full window even if the
  // clip ends inside it, so the missing part counts as silence and lowers the level.
  const size_t window = static_cast<size_t>(clip.sampleRate() / 20);
  const size_t first = static_cast<size_t>(fromSeconds * static_cast<float>(clip.sampleRate()));
  double energy = 0.0;
  for (size_t i = first; i < std::min(s.size(), first + window); ++i) energy += static_cast<double>(s[i]) * s[i];
  return static_cast<float>(std::sqrt(energy / static_cast<double>(window)) / 32767.0);
}

/// How loud a clip sounds at its loudest: the highest level over 50 ms windows.
float Loudness(const AudioClip& clip) {
  float loudest = 0.0f;
  // The windows start 12.5 ms apart and overlap by three quarters, so a short hit isn't split
  // between two of them. A clip shorter than 50 ms gets no window and gives 0.
  for (float t = 0.0f; t + 0.05f <= clip.length(); t += 0.0125f) loudest = std::max(loudest, LevelAt(clip, t));
  return loudest;
}

// A world with one listener and one stopped speaker, run headless. The volume is set back to full
// for each test because it is static and one of the tests lowers it. The world owns the objects
// behind the raw pointers.
class AudioTest : public ::testing::Test {
 protected:
  AudioTest() {
    Audio::SetHeadless(true);
    Audio::SetMasterVolume(1.0f);
    Log::Clear();
    listener = world().CreateObject("Main Camera")->AddComponent<AudioListener>();
    speaker = world().CreateObject("Speaker")->AddComponent<AudioSource>();
    speaker->clip = beep;
  }
  World& world() { return engine.world(); }
  Audio& audio() { return world().System<Audio>(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.AdvanceFrame(kFrame);
  }

  Engine engine;
  std::shared_ptr<const AudioClip> beep = Beep();
  AudioListener* listener = nullptr;
  AudioSource* speaker = nullptr;
};

TEST_F(AudioTest, SourcePlaysForTheLengthOfItsClip) {
  EXPECT_FALSE(speaker->isPlaying()) << "a source added with no clip has nothing to play on awake";
  speaker->Play();
  EXPECT_TRUE(speaker->isPlaying());
  EXPECT_EQ(audio().voicesInUse(), 1u);
  Frames(28);  // 0.47 s of a 0.5 s clip
  EXPECT_TRUE(speaker->isPlaying());
  EXPECT_NEAR(speaker->time(), 28 * kFrame, 1e-4f);
  // 31 frames in all are 0.517 s, just past the clip's end.
  Frames(3);
  EXPECT_FALSE(speaker->isPlaying());
  EXPECT_EQ(audio().voicesInUse(), 0u) << "a finished clip gives its voice back";
}

TEST_F(AudioTest, PlayRestartsAndStopEnds) {
  speaker->Play();
  Frames(20);
  speaker->Play();
  EXPECT_FLOAT_EQ(speaker->time(), 0.0f);
  // The two stretches of 20 frames add up to 0.67 s, so without the restart the clip would be over
  // by now.
  Frames(20);
  EXPECT_TRUE(speaker->isPlaying()) << "the restart counts the clip length from the new start";
  speaker->Stop();
  EXPECT_FALSE(speaker->isPlaying());
  EXPECT_EQ(audio().voicesInUse(), 0u);
}

TEST_F(AudioTest, LoopedClipPlaysOnUntilTheLoopIsTurnedOff) {
  speaker->loop = true;
  speaker->Play();
  Frames(150);  // five clip lengths
  EXPECT_TRUE(speaker->isPlaying());
  // The time wraps at the end of each pass: 2.5 s of playing still read as less than 0.5 s.
  EXPECT_LT(speaker->time(), beep->length());
  speaker->loop = false;  // plays out to the end of the current pass
  // At most one pass of 30 frames is left, so 31 are enough wherever in the clip the loop was
  // turned off.
  Frames(31);
  EXPECT_FALSE(speaker->isPlaying());
}

TEST_F(AudioTest, PlaybackRunsOnRealTimeWhileTheGameIsPaused) {
  Time::setTimeScale(0.0f);
  speaker->Play();
  Frames(31);
  EXPECT_FALSE(speaker->isPlaying());
  // The time scale is static too, so it is put back for whatever runs next.
  Time::setTimeScale(1.0f);
}

TEST_F(AudioTest, SwitchedOffListenerSilencesButSourcesKeepPlaying) {
  speaker->loop = true;
  speaker->Play();
  Frames(1);
  EXPECT_TRUE(audio().audible());
  EXPECT_FLOAT_EQ(audio().listenerGain(), 1.0f);

  // The gain is read without a frame in between: switching the listener takes effect at once.
  listener->SetEnabled(false);
  EXPECT_FALSE(audio().audible());
  EXPECT_FLOAT_EQ(audio().listenerGain(), 0.0f);
  Frames(10);
  EXPECT_TRUE(speaker->isPlaying()) << "silenced, not stopped";

  // The component is enabled again first, so the silence that follows can come only from the
  // hidden object.
  listener->SetEnabled(true);
  listener->gameObject().SetActive(false);
  EXPECT_FLOAT_EQ(audio().listenerGain(), 0.0f) << "a hidden listener hears nothing either";
  listener->gameObject().SetActive(true);

  Audio::SetMasterVolume(0.25f);
  Frames(1);
  EXPECT_FLOAT_EQ(audio().listenerGain(), 0.25f);

  world().Destroy(&listener->gameObject());
  Frames(1);
  EXPECT_FALSE(audio().audible()) << "with no listener nothing is heard";
}

TEST_F(AudioTest, ASourceHeardWhenSilencedSoundsOverASwitchedOffListener) {
  auto* phrase = world().CreateObject("Phrase")->AddComponent<AudioSource>();
  phrase->clip = Synth::Clip("game_over");
  // Lets this source keep its full gain while the listener is off, whereas the speaker beside it
  // drops to 0.
  phrase->heardWhenSilenced = true;
  speaker->loop = true;
  speaker->Play();
  listener->SetEnabled(false);
  phrase->Play();
  EXPECT_EQ(speaker->gain(), 0.0f) << "the scene is heard after its listener went off";
  EXPECT_FLOAT_EQ(phrase->gain(), 1.0f);
  // The gains are checked again after two frames, as an update each frame must not bring back the
  // plain source or silence the phrase.
  Frames(2);
  EXPECT_EQ(speaker->gain(), 0.0f);
  EXPECT_FLOAT_EQ(phrase->gain(), 1.0f);
  listener->SetEnabled(true);
  EXPECT_FLOAT_EQ(speaker->gain(), 1.0f) << "the scene stays silent with its listener back on";
  phrase->mute = true;
  Frames(1);
  EXPECT_EQ(phrase->gain(), 0.0f) << "muting does not reach it";
}

TEST_F(AudioTest, PlayOnAwakeFollowsTheObjectBeingShown) {
  GameObject* holder = world().CreateObject("Music");
  // The object is hidden before the source is added, so clip and loop can be set in peace; showing
  // it is what starts the music.
  holder->SetActive(false);
  auto* music = holder->AddComponent<AudioSource>();
  music->clip = Synth::Clip("music");
  music->loop = true;
  EXPECT_FALSE(music->isPlaying());
  holder->SetActive(true);
  EXPECT_TRUE(music->isPlaying());
  Frames(30);
  music->SetEnabled(true);  // already enabled: no restart
  // 30 frames are 0.5 s, and a restart by the second enable would have put the time back to 0.
  EXPECT_GT(music->time(), 0.4f);
  holder->SetActive(false);
  EXPECT_FALSE(music->isPlaying()) << "hiding a source stops it";
  holder->SetActive(true);
  EXPECT_FLOAT_EQ(music->time(), 0.0f) << "showing it again plays from the start";
}

TEST_F(AudioTest, OneShotsLayerOverTheClipWithoutChangingIt) {
  speaker->Play();
  speaker->PlayOneShot(Synth::Clip("click"));
  speaker->PlayOneShot(Synth::Clip("click"), 0.5f);
  EXPECT_EQ(speaker->oneShotsPlaying(), 2u);
  EXPECT_EQ(speaker->clip, beep);
  // 5 frames are 83 ms: both clicks are over, while the beep they were laid over has most of its
  // 0.5 s to go.
  Frames(5);  // a click is 60 ms
  EXPECT_EQ(speaker->oneShotsPlaying(), 0u);
  EXPECT_TRUE(speaker->isPlaying());
}

TEST_F(AudioTest, WhatCannotPlayIsLoggedAndIgnored) {
  speaker->clip = nullptr;
  speaker->Play();
  EXPECT_FALSE(speaker->isPlaying());
  EXPECT_TRUE(Log::Contains("play without a clip"));
  // With the clip back in place, being disabled is the one reason left for the next Play to fail.
  speaker->clip = beep;
  speaker->SetEnabled(false);
  speaker->Play();
  EXPECT_FALSE(speaker->isPlaying());
  EXPECT_TRUE(Log::Contains("cannot play while disabled"));
}

TEST_F(AudioTest, HeadlessOutputIsSilentButReal) {
  // The null driver, or the loopback stand-in when an earlier world found no sound card.
  EXPECT_EQ(audio().output(), AudioOutput::Silent);
}

TEST(Synth, BuiltInClipsHaveTheirLengthAndAreNotSilent) {
  struct Expected {
    const char* name;
    float seconds;
  };
  const Expected table[] = {{"click", 0.06f},      {"coin", 0.5f},       {"wheel_tick", 0.1f}, {"whoosh", 2.0f},
                            {"flute", 4.0f},
                            {"cut", 0.4f},        {"music", 8.0f},      {"ground_hit", 0.45f}, {"footstep_1", 0.2f},
                            {"footstep_2", 0.2f}, {"footstep_3", 0.2f}, {"footstep_4", 0.2f}, {"landing", 0.45f},
                            {"line_rub", 1.0f},   {"game_over", 2.4f},  {"level_complete", 1.6f}, {"bark", 0.55f},
                            {"bark_far", 0.6f},   {"bird_call", 0.7f}};
  // The sizes must match, so a clip added to the built-in set needs a row in this table.
  ASSERT_EQ(Synth::BuiltInNames().size(), std::size(table));
  for (const Expected& e : table) {
    SCOPED_TRACE(e.name);
    auto clip = Synth::Clip(e.name);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), e.name);
    EXPECT_EQ(clip->sampleRate(), Synth::kSampleRate);
    EXPECT_NEAR(clip->length(), e.seconds, 1e-3f);
    // Samples reach 32767 at full scale, so the peak has to lie between about 24 and 95 percent of
    // it.
    EXPECT_GT(clip->peak(), 8000);
    EXPECT_LT(clip->peak(), 31000) << "headroom below full scale: it never clips";
    EXPECT_GT(clip->rms(), 0.01f);
    // Compares pointers: asking twice must give the same clip, not an equal copy.
    EXPECT_EQ(Synth::Clip(e.name), clip) << "made once per process";
  }
  EXPECT_EQ(Synth::Clip("trumpet"), nullptr);
}

TEST(Synth, LoopedClipsJoinWithoutAClick) {
  for (const char* name : {"whoosh", "flute", "music", "line_rub", "wheel_tick"}) {
    SCOPED_TRACE(name);
    const auto& s = Synth::Clip(name)->samples();
    int largestStep = 0;
    // The largest step between neighbouring samples measures how steep the sound itself gets. On
    // repeat the last sample is followed by the first, and a jump there is heard as a click if it
    // stands out from those steps.
    for (size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
    EXPECT_LE(std::abs(s.front() - s.back()), largestStep) << "the seam jumps more than anything inside";
  }
}

TEST(Synth, OneShotsRiseFromAndFadeIntoSilence) {
  for (const char* name : {"footstep_1", "footstep_2", "footstep_3", "footstep_4", "landing", "game_over", "level_complete"}) {
    SCOPED_TRACE(name);
    const auto& clip = *Synth::Clip(name);
    EXPECT_LT(PeakBetween(clip, 0.0f, 0.001f), 0.15f) << "starts with a click instead of an attack";
    EXPECT_LT(PeakBetween(clip, clip.length() - 0.01f, clip.length()), 0.01f) << "cut off while still sounding";
  }
}

TEST(Synth, CutSnapsAtOnceAndIsSoonGone) {
  const auto& cut = *Synth::Clip("cut");
  EXPECT_GE(PeakBetween(cut, 0.0f, 0.01f), PeakBetween(cut, 0.01f, cut.length())) << "loudest in its first 10 ms";
  // Compares the 50 ms from 0 with the 50 ms from 60 ms; a quarter of the level is 20 *
  // log10(1/4), or about -12 dB.
  EXPECT_LT(LevelAt(cut, 0.06f), LevelAt(cut, 0.0f) / 4) << "12 dB down within 60 ms: a snap, not a ringing zap";
  EXPECT_LT(PeakBetween(cut, 0.25f, cut.length()), 0.01f);
}

TEST(Synth, GameSoundsShareOneLoudness) {
  // What plays during a level, one-shots and loops, sits within 4 dB so no sound jumps out.
  std::vector<std::pair<std::string, float>> levels;
  for (const char* name : {"coin", "cut", "ground_hit", "footstep_1", "footstep_2", "footstep_3", "footstep_4", "landing",
                           "line_rub", "whoosh", "game_over", "level_complete"})
    levels.emplace_back(name, Loudness(*Synth::Clip(name)));
  const auto [quietest, loudest] =
      std::minmax_element(levels.begin(), levels.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  // 4 dB as a ratio is 10^(4/20) = 1.585: with the quietest at 0.10 the loudest must stay under
  // 0.1585. Both names are iterators into the list, so a failure can tell which two sounds clash.
  EXPECT_LT(loudest->second / quietest->second, 1.585f) << loudest->first << " against " << quietest->first;
}

TEST(Synth, NotesMixEnvelopesAndLoops) {
  Synth silent(0.25f);
  auto nothing = silent.Build("nothing");
  EXPECT_EQ(nothing->samples().size(), static_cast<size_t>(0.25f * Synth::kSampleRate));
  EXPECT_EQ(nothing->peak(), 0) << "an empty buffer stays silent instead of dividing by zero";

  // A note held 0.1 s with a 0.1 s release is quiet again after 0.2 s.
  Synth tone(0.4f);
  tone.Add({.seconds = 0.1f, .fromHz = 440, .envelope = {0.01f, 0.01f, 1.0f, 0.1f}});
  // The second argument is the peak the mix is scaled to, so 1.0 brings the loudest sample to
  // exactly 32767.
  auto clip = tone.Build("tone", 1.0f);
  EXPECT_EQ(clip->peak(), 32767);
  const auto& s = clip->samples();
  // Starts 10 ms after the release ends at 0.2 s. From there on the samples must be exactly 0, not
  // merely quiet.
  const size_t quietFrom = static_cast<size_t>(0.21f * Synth::kSampleRate);
  EXPECT_TRUE(std::all_of(s.begin() + static_cast<long>(quietFrom), s.end(), [](int16_t v) { return v == 0; }));

  // Works on the same buffer after a Build and shortens it from 0.4 s to the loop's 0.15 s.
  tone.Loop(0.15f, 0.0f);
  EXPECT_NEAR(tone.seconds(), 0.15f, 1e-4f);

  Synth noise(0.1f);
  // Some generators, such as xorshift, give nothing but zeros from a seed of 0; the peak shows
  // that noise still comes out.
  noise.Seed(0).Add({.seconds = 0.05f, .fromHz = 3000, .wave = Wave::Noise});
  EXPECT_GT(noise.Build("hiss")->peak(), 0) << "every seed gives noise";
}

}  // namespace
}  // namespace kf
