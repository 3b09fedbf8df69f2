// The engine's own overhead per frame and the cost of a save.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/PlayerDataManager.h"
#include "core/SceneNames.h"
#include "engine/audio/Audio.h"
#include "scenes/Scenes.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"
#include "engine/storage/Storage.h"

namespace {

class Idle : public kf::Component {};

// One frame (with its fixed step share) for N components that do nothing.
void BM_FrameWithIdleComponents(benchmark::State& state) {
  kf::Log::SetEcho(false);
  kf::Engine engine;
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) engine.world().CreateObject("idle")->AddComponent<Idle>();
  engine.AdvanceFrame(kf::Engine::kHeadlessFrame);
  for (auto _ : state) engine.AdvanceFrame(kf::Engine::kHeadlessFrame);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithIdleComponents)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// A whole-record save: serialise, write a temporary file, flush it to disk, rename, flush the folder.
void BM_SaveData(benchmark::State& state) {
  kf::Log::SetEcho(false);
  std::string dir = (std::filesystem::temp_directory_path() / "kf-bench-save").string();
  kf::Storage::SetDataDir(dir);
  kf::PlayerDataManager::Forget();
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

// A whole scene change: the old scene torn down, the new one built and woken.
void BM_SceneLoad(benchmark::State& state, const char* scene) {
  kf::Log::SetEcho(false);
  kf::Audio::SetHeadless(true);
  kf::Storage::SetDataDir((std::filesystem::temp_directory_path() / "kf-bench-scenes").string());
  kf::Engine engine;
  kf::RegisterGameScenes(engine.world());
  engine.world().LoadSceneNow(kf::kSplashScene);  // the profile manager, as in a real start
  engine.AdvanceFrame(kf::Engine::kHeadlessFrame);
  for (auto _ : state) {
    engine.world().LoadSceneNow(scene);
    engine.AdvanceFrame(kf::Engine::kHeadlessFrame);
  }
}
BENCHMARK_CAPTURE(BM_SceneLoad, menu, kf::kMenuScene)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SceneLoad, gameplay, kf::kGamePlayScene)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
