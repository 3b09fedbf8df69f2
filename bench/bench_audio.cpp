// Start-up cost of the synthesised sounds, and the per-frame cost of the sound system.
#include <benchmark/benchmark.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"
#include "engine/audio/Synth.h"

namespace {

// Every built-in clip made afresh: what the game pays once at start-up.
void BM_SynthAllBuiltInClips(benchmark::State& state) {
  for (auto _ : state)
    for (const std::string& name : kf::Synth::BuiltInNames()) benchmark::DoNotOptimize(kf::Synth::Make(name));
}
BENCHMARK(BM_SynthAllBuiltInClips)->Unit(benchmark::kMillisecond);

void BM_SynthOneClip(benchmark::State& state) {
  const std::string& name = kf::Synth::BuiltInNames()[static_cast<size_t>(state.range(0))];
  state.SetLabel(name);
  for (auto _ : state) benchmark::DoNotOptimize(kf::Synth::Make(name));
}
BENCHMARK(BM_SynthOneClip)
    ->DenseRange(0, static_cast<int>(kf::Synth::BuiltInNames().size()) - 1)
    ->Unit(benchmark::kMicrosecond);

// One frame of a scene with 32 sources, half of them playing (headless null device).
void BM_AudioFrame32Sources(benchmark::State& state) {
  kf::Log::SetEcho(false);
  kf::Audio::SetHeadless(true);
  kf::Engine engine;
  auto& world = engine.world();
  world.CreateObject("Main Camera")->AddComponent<kf::AudioListener>();
  auto clip = kf::Synth::Clip("whoosh");
  for (int i = 0; i < 32; ++i) {
    auto* source = world.CreateObject("Source")->AddComponent<kf::AudioSource>();
    source->clip = clip;
    source->loop = true;
    if (i % 2 == 0) source->Play();
  }
  for (auto _ : state) engine.AdvanceFrame(kf::Engine::kHeadlessFrame);
}
BENCHMARK(BM_AudioFrame32Sources)->Unit(benchmark::kMicrosecond);

// Opening and closing the sound system, as every new world with a sound does.
void BM_AudioOpenClose(benchmark::State& state) {
  kf::Log::SetEcho(false);
  kf::Audio::SetHeadless(true);
  for (auto _ : state) {
    kf::Engine engine;
    engine.world().System<kf::Audio>();
  }
}
BENCHMARK(BM_AudioOpenClose)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
