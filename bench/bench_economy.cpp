// The farm economy's cost per frame: the forest with its woodcutter felling, the log pile, the
// log truck on its route and the walkers and markers, at 60 frames a second; alone, and in the
// whole gameplay scene (against the same scene with the forest not yet bought); and how many game
// seconds the headless gameplay scene runs a wall second with the economy working.
#include <benchmark/benchmark.h>

#include <chrono>

#include "core/PlayerDataManager.h"
#include "core/SceneNames.h"
#include "engine/audio/Audio.h"
#include "engine/os/Device.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"
#include "kite/SPGameManager.h"
#include "scenes/EconomyBuilder.h"
#include "scenes/Scenes.h"

namespace kf {
namespace {

/// After the engine exists: its device and sound are headless.
void Quiet() {
  Device::SetHeadless(true);
  Audio::SetHeadless(true);
  Log::SetEcho(false);
}

/// The forest owned, the kite factory bought (so the truck drives) and the manager hired (so the
/// forest regrows by itself), with coins for every regrow.
void OwnTheFarm() {
  PlayerData& record = PlayerDataManager::Record();
  record.TutotialCompleted = true;
  record.ForestPurchased = true;
  record.KiteFactoryPurchased = true;
  record.KiteFactoryManagerUnlocked = true;
  record.Score = 1000000;
}

void BM_EconomyFrame(benchmark::State& state) {
  Engine engine;
  Quiet();
  OwnTheFarm();
  World& world = engine.world();
  world.CreateObject("SPGameManager")->AddComponent<SPGameManager>();
  BuildEconomy(world, EconomyValues{}, world.CreateObject("Player"));
  for (int i = 0; i < 60 * 30; ++i) engine.AdvanceFrame(Engine::kHeadlessFrame);  // felling, the truck out
  for (auto _ : state) engine.AdvanceFrame(Engine::kHeadlessFrame);
}
BENCHMARK(BM_EconomyFrame)->Unit(benchmark::kMicrosecond);

/// The whole gameplay scene, walking, with the farm owned (1) or for sale (0).
void BM_GamePlayFrame(benchmark::State& state) {
  Engine engine;
  Quiet();
  if (state.range(0)) OwnTheFarm();
  PlayerDataManager::Record().TutotialCompleted = true;
  RegisterGameScenes(engine.world());
  engine.world().LoadSceneNow(kGamePlayScene);
  for (int i = 0; i < 60 * 30; ++i) engine.AdvanceFrame(Engine::kHeadlessFrame);
  for (auto _ : state) engine.AdvanceFrame(Engine::kHeadlessFrame);
}
BENCHMARK(BM_GamePlayFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

/// Ten game minutes of the gameplay scene with the farm working, reported as game seconds per
/// wall second.
void BM_HeadlessSoak(benchmark::State& state) {
  for (auto _ : state) {
    Engine engine;
    Quiet();
    OwnTheFarm();
    RegisterGameScenes(engine.world());
    engine.world().LoadSceneNow(kGamePlayScene);
    constexpr int kFrames = 60 * 600;
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i) engine.AdvanceFrame(Engine::kHeadlessFrame);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    state.counters["game_s_per_wall_s"] = kFrames / 60.0 / wall;
  }
}
BENCHMARK(BM_HeadlessSoak)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kf

BENCHMARK_MAIN();
