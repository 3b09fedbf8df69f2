// The kite and thread shop: a frame of the menu with the kite list open (the list looks up the
// ownership of every locked item each frame), the ownership write a purchase makes before its
// payment, and a whole purchase.
#include <benchmark/benchmark.h>

#include "ChildProcess.h"
#include "core/PlayerDataManager.h"
#include "core/SceneNames.h"
#include "engine/audio/Audio.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"
#include "engine/storage/SettingsStore.h"
#include "engine/storage/Storage.h"
#include "menus/KiteSelection.h"
#include "menus/MainMenu.h"
#include "menus/ShopCatalogue.h"
#include "scenes/Scenes.h"

namespace {

/// The menu of a player who owns nothing yet, its shop open on the kite page.
struct OpenShop {
  kf::bench::FreshFolder data;
  kf::Engine engine;
  kf::KiteSelection* shop = nullptr;

  OpenShop() {
    kf::Log::SetEcho(false);
    kf::Audio::SetHeadless(true);
    kf::Storage::SetDataDir(data.path());
    kf::RegisterGameScenes(engine.world());
    kf::PlayerDataManager::Record().Login = 1;
    engine.world().LoadSceneNow(kf::kMenuScene);
    engine.AdvanceFrame(kf::Engine::kHeadlessFrame);
    kf::MainMenu::instance->ShopPress();
    for (int i = 0; i < 30; ++i) engine.AdvanceFrame(kf::Engine::kHeadlessFrame);
    shop = kf::MainMenu::instance->kiteSelection.get();
    shop->IndianFighterMenu();
    engine.AdvanceFrame(kf::Engine::kHeadlessFrame);
  }
};

void BM_ShopFrame(benchmark::State& state) {
  OpenShop open;
  for (auto _ : state) open.engine.AdvanceFrame(kf::Engine::kHeadlessFrame);
  state.counters["components"] = static_cast<double>(open.engine.world().componentCount());
}
BENCHMARK(BM_ShopFrame)->Unit(benchmark::kMicrosecond);

// The ownership key of a purchase, synced to the disk, against an everyday write.
void BM_OwnershipWrite(benchmark::State& state) {
  OpenShop open;
  const bool durable = state.range(0) != 0;
  int i = 0;
  for (auto _ : state) {
    const std::string key = "Bench" + std::to_string(++i % 64);
    if (durable)
      benchmark::DoNotOptimize(kf::SettingsStore::SetIntDurably(key, 1));
    else
      kf::SettingsStore::SetInt(key, 1);
  }
  state.SetLabel(durable ? "durable" : "everyday");
}
BENCHMARK(BM_OwnershipWrite)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// A whole purchase of kite 1: the key on the disk, the coins taken, the profile saved.
void BM_KitePurchase(benchmark::State& state) {
  OpenShop open;
  for (auto _ : state) {
    state.PauseTiming();
    kf::SettingsStore::DeleteKey(kf::shop::KiteKey(1));
    open.shop->kites[1]->interactable = false;  // locked again, as on a fresh profile
    open.shop->kites[1]->transform().GetChild(0)->gameObject().SetActive(true);
    kf::PlayerDataManager::Record().Score = 500;
    state.ResumeTiming();
    open.shop->KitePurchase(1);
  }
  if (kf::PlayerDataManager::Record().Score != 0) state.SkipWithError("the kite was not sold");
}
BENCHMARK(BM_KitePurchase)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
