// The engine's own overhead per frame, the simulation cost of a whole gameplay frame, scene loads,
// the cost of a save and a frame of the menu (also with the prize wheel turning).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "core/PlayerDataManager.h"
#include "core/SceneNames.h"
#include "engine/audio/Audio.h"
#include "menus/MainMenu.h"
#include "menus/SpinWheel.h"
#include "scenes/Scenes.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"
#include "engine/storage/SettingsStore.h"
#include "engine/storage/Storage.h"
#include "settings/Localization.h"
#include "ChildProcess.h"
#include "GamePlayRun.h"

namespace {

class Idle : public kf::Component {};

class Ticking : public kf::Component {
 public:
  long ticks = 0;
  void Update() override { ++ticks; }
};

/// One frame (with its fixed step share) for N components of type T, each on its own object.
template <class T>
void FramesWith(benchmark::State& state) {
  kf::Log::SetEcho(false);
  kf::Engine engine;
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) engine.world().CreateObject("component")->AddComponent<T>();
  engine.AdvanceFrame(kf::Engine::kHeadlessFrame);
  for (auto _ : state) engine.AdvanceFrame(kf::Engine::kHeadlessFrame);
  state.SetItemsProcessed(state.iterations() * count);
}

// Components that do nothing: they override no per-frame callback, so no callback walks them.
void BM_FrameWithIdleComponents(benchmark::State& state) { FramesWith<Idle>(state); }
BENCHMARK(BM_FrameWithIdleComponents)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Components that each have an update: the cost of one running component.
void BM_FrameWithUpdatingComponents(benchmark::State& state) { FramesWith<Ticking>(state); }
BENCHMARK(BM_FrameWithUpdatingComponents)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// One frame of the whole gameplay scene while flying and fighting (every component, physics,
// navigation, animation and the script's finger; nothing drawn): argument 1 is the scene as
// built, 10 has ten ground opponents with their kites at every post.
void BM_GamePlayFrame(benchmark::State& state) {
  kf::bench::GamePlayRun run(static_cast<int>(state.range(0)), false);
  if (!run.ok()) {
    state.SkipWithError(run.why().c_str());
    return;
  }
  for (auto _ : state) run.Frame();
  const int kites = run.opponents() + 1;  // and the player's
  state.counters["kites"] = kites;
  state.counters["us_per_kite"] =
      benchmark::Counter(kites, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// 1200 frames: the fight, the cut and 20 s of flying on, as the script plays them.
BENCHMARK(BM_GamePlayFrame)->ArgName("opponentsPerPost")->Arg(1)->Arg(10)->Iterations(1200)->Repetitions(3)
    ->Unit(benchmark::kMicrosecond);

// A whole-record save: serialise, write a temporary file, flush it to disk, rename, flush the folder.
void BM_SaveData(benchmark::State& state) {
  kf::Log::SetEcho(false);
  std::string dir = (std::filesystem::temp_directory_path() / "kf-bench-save").string();
  kf::Engine engine;
  kf::Storage::SetDataDir(dir);
  kf::PlayerData& record = kf::PlayerDataManager::Record();
  record.PlayerName = "Benchmark \"Pilot\"";
  int i = 0;
  for (auto _ : state) {
    record.Score = ++i;
    kf::PlayerDataManager::SaveData();
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveData)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ToJson(benchmark::State& state) {
  kf::PlayerData record;
  for (auto _ : state) benchmark::DoNotOptimize(record.ToJson());
}
BENCHMARK(BM_ToJson)->Unit(benchmark::kMicrosecond);

// A whole scene change: the old scene torn down, the new one built and woken (again and again in
// one process: what a return to the scene costs; see the first loads below).
void BM_SceneLoad(benchmark::State& state, const char* scene) {
  kf::Log::SetEcho(false);
  kf::Audio::SetHeadless(true);
  kf::Engine engine;
  kf::Storage::SetDataDir((std::filesystem::temp_directory_path() / "kf-bench-scenes").string());
  kf::RegisterGameScenes(engine.world());
  engine.world().LoadSceneNow(kf::kSplashScene);  // the profile manager, as in a real start
  engine.AdvanceFrame(kf::Engine::kHeadlessFrame);
  for (auto _ : state) {
    engine.world().LoadSceneNow(scene);
    engine.AdvanceFrame(kf::Engine::kHeadlessFrame);
  }
}
BENCHMARK_CAPTURE(BM_SceneLoad, menu, kf::kMenuScene)->Unit(benchmark::kMillisecond);

// One frame of the menu's main page, simulation only: its controller, the gift and timed-reward
// countdowns on the device clock, the side panel's and the pulses' animators, the coin label and
// the drifting kites; with `wheel`, the prize wheel open over it and turning (a new spin whenever
// one ends, two saves a spin).
void BM_MenuFrame(benchmark::State& state, bool wheel) {
  kf::Log::SetEcho(false);
  kf::Audio::SetHeadless(true);
  kf::bench::FreshFolder data;
  kf::Engine engine;
  kf::Storage::SetDataDir(data.path());
  kf::RegisterGameScenes(engine.world());
  kf::PlayerData& record = kf::PlayerDataManager::Record();
  record.Login = 1;
  record.RateUs = 1;
  engine.world().LoadSceneNow(kf::kMenuScene);
  for (int i = 0; i < 30; ++i) engine.AdvanceFrame(kf::Engine::kHeadlessFrame);
  kf::SpinWheel* spinning = nullptr;
  if (wheel) {
    kf::MainMenu::instance->OpenSpinWheel();
    spinning = engine.world().FindObjectOfType<kf::SpinWheel>();
  }
  for (auto _ : state) {
    if (spinning && !spinning->spinning()) {
      record.Spin = 1000;
      spinning->StartSpin();
    }
    engine.AdvanceFrame(kf::Engine::kHeadlessFrame);
  }
  state.counters["components"] = static_cast<double>(engine.world().componentCount());
}
BENCHMARK_CAPTURE(BM_MenuFrame, main_page, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MenuFrame, wheel_turning, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SceneLoad, gameplay, kf::kGamePlayScene)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SceneLoad, intro, kf::kIntroScene)->Unit(benchmark::kMillisecond);

// One label's text looked up in the chosen language (the scene builders make a few hundred).
void BM_LanguageLookup(benchmark::State& state) {
  kf::Log::SetEcho(false);
  kf::Engine engine;
  kf::Storage::SetDataDir((std::filesystem::temp_directory_path() / "kf-bench-scenes").string());
  kf::SettingsStore::SetString("_language", "Portuguese");
  benchmark::DoNotOptimize(kf::Localization::Text("menu.play"));  // read once for the scene
  for (auto _ : state) benchmark::DoNotOptimize(kf::Localization::Text("settings.cut_by_holding"));
}
BENCHMARK(BM_LanguageLookup)->Unit(benchmark::kNanosecond);

// The first load of a scene in a fresh process, as a player meets it: with whatever it builds
// the first time (the art kit's meshes, the play field's navigation mesh). `splashSeconds` of
// the splash run first: 0 goes straight to the scene, 3 lets the splash prepare what it can.
kf::bench::Figures FirstLoad(const char* scene, double splashSeconds) {
  kf::Log::SetEcho(false);
  kf::Audio::SetHeadless(true);
  kf::bench::FreshFolder data;
  kf::Storage::SetDataDir(data.path());
  kf::Engine engine;
  kf::RegisterGameScenes(engine.world());
  engine.world().LoadSceneNow(kf::kSplashScene);
  for (int frame = 0; frame <= static_cast<int>(splashSeconds * 60.0); ++frame)
    engine.AdvanceFrame(kf::Engine::kHeadlessFrame);
  const auto started = std::chrono::steady_clock::now();
  engine.world().LoadSceneNow(scene);
  engine.AdvanceFrame(kf::Engine::kHeadlessFrame);
  return {{"loadMs", std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count()}};
}

void BM_FirstSceneLoadInFreshProcess(benchmark::State& state, const std::string& child) {
  for (auto _ : state) {
    const kf::bench::Figures f = kf::bench::RunChild(child, "");
    if (f.empty()) {
      state.SkipWithError("the child failed");
      return;
    }
    state.SetIterationTime(f.at("loadMs") / 1000.0);
  }
}
BENCHMARK_CAPTURE(BM_FirstSceneLoadInFreshProcess, menu, std::string("menu"))
    ->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstSceneLoadInFreshProcess, gameplay_at_once, std::string("gameplay"))
    ->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstSceneLoadInFreshProcess, gameplay_after_splash, std::string("gameplay-after-splash"))
    ->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (kf::bench::RunChildIfAsked(argc, argv,
                                 {{"menu", [] { return FirstLoad(kf::kMenuScene, 0.0); }},
                                  {"gameplay", [] { return FirstLoad(kf::kGamePlayScene, 0.0); }},
                                  {"gameplay-after-splash", [] { return FirstLoad(kf::kGamePlayScene, 3.0); }}}))
    return 0;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
