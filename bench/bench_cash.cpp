// The simulation cost of the cash pickups: the four money bags and the tip box with the character
// standing in the box's zone while it fills, and a bag paying out (its coin fountain flying) —
// and of a whole gameplay frame with them in the scene, at 60 frames a second.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/PlayerDataManager.h"
#include "core/SceneNames.h"
#include "engine/audio/Audio.h"
#include "engine/os/Device.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"
#include "engine/storage/Storage.h"
#include "economy/MoneyBag.h"
#include "economy/TipBox.h"
#include "kite/SPGameManager.h"
#include "scenes/CashPickupBuilder.h"
#include "scenes/Scenes.h"

namespace kf {
namespace {

void Quiet() {
  Log::SetEcho(false);
  Device::SetHeadless(true);
  Audio::SetHeadless(true);
  Storage::SetDataDir((std::filesystem::temp_directory_path() / "kf-bench-cash").string());
}

void BM_CashPickupsFrame(benchmark::State& state) {
  Quiet();
  Engine engine;
  World& world = engine.world();
  world.CreateObject("SPGameManager")->AddComponent<SPGameManager>();
  const GamePlaySceneValues field;
  CashPickups pickups = BuildCashPickups(world, field);
  GameObject* player = world.CreateObject("Player");
  player->transform().SetPosition(field.tipBox.position + glm::vec3(0.0f, 1.0f, 0.0f));
  player->AddComponent<Rigidbody>()->isKinematic = true;
  player->AddComponent<CapsuleCollider>();
  engine.AdvanceFrame(Engine::kHeadlessFrame);
  MoneyBagPickup& bag = *pickups.bags.front();
  bag.gameObject().SetActive(true);
  bag.MoneyBagClicked();
  bag.Events_onRewardedVideoAdRewardedEvent();
  for (auto _ : state) engine.AdvanceFrame(Engine::kHeadlessFrame);
}
BENCHMARK(BM_CashPickupsFrame)->Unit(benchmark::kMicrosecond);

void BM_GamePlayFrameWithPickups(benchmark::State& state) {
  Quiet();
  Engine engine;
  PlayerDataManager::Record().TutotialCompleted = true;
  RegisterGameScenes(engine.world());
  engine.world().LoadSceneNow(kGamePlayScene);
  for (int i = 0; i < 60; ++i) engine.AdvanceFrame(Engine::kHeadlessFrame);
  for (auto _ : state) engine.AdvanceFrame(Engine::kHeadlessFrame);
}
BENCHMARK(BM_GamePlayFrameWithPickups)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kf

BENCHMARK_MAIN();
