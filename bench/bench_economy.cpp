// The farm economy's cost per frame: every site at work - the forest with its woodcutter felling
// and its pile, the log truck, the kite factory with its kite truck, the hay field with the
// combine, the tractor and its trailer, the hay factory with its truck - and the walkers and
// markers, at 60 frames a second; alone, and in the whole gameplay scene (against the same scene
// with nothing bought); and how many game seconds the headless gameplay scene runs a wall second
// with the economy working, with the coins each site earned in that time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "core/PlayerDataManager.h"
#include "core/SceneNames.h"
#include "economy/CoinLedger.h"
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

/// Every site owned: the forest, the kite factory with all seven upgrades (so the manager regrows
/// the forest by himself), the hay factory upgraded twice with both vehicle upgrades; with coins
/// for every regrow.
void OwnTheFarm() {
  PlayerData& record = PlayerDataManager::Record();
  record.TutotialCompleted = true;
  record.ForestPurchased = true;
  record.KiteFactoryPurchased = true;
  record.KiteFactoryUpgrades = 7;
  record.KiteFactoryIncom = 100;
  record.LogsStorageCapacty = 6;
  record.LogDeliveryCapacty = 5;
  record.KiteFactoryManagerUnlocked = true;
  record.HayFactory1Purchased = true;
  record.F1UpgradeTurn = 2;
  record.TractorUpgrade = record.CombineUpgrade = 1;
  record.HarvestingVehicleSpeed = 6;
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
    const CoinLedger& ledger = CoinLedger::Current();
    for (CoinSource source : {CoinSource::Tree, CoinSource::Load, CoinSource::KiteTrip, CoinSource::HaySale})
      state.counters[std::string(CoinSourceName(source)) + "_coins"] = static_cast<double>(ledger.credited(source));
    state.counters["ledger_off_by"] =
        static_cast<double>(ledger.expectedBalance() - PlayerDataManager::Record().Score);
  }
}
BENCHMARK(BM_HeadlessSoak)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kf

BENCHMARK_MAIN();
