// The simulation cost of one frame of the player's kite swooping on its line (flight, line
// segments, the swept line test) at 60 frames a second; and of the gameplay scene with its player
// walking, with the walk-through of a new profile running or not.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/PlayerDataManager.h"
#include "engine/audio/Audio.h"
#include "engine/os/Device.h"
#include "core/SceneNames.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"
#include "engine/storage/Storage.h"
#include "kite/HelicopterController.h"
#include "kite/PlayerRope.h"
#include "scenes/PlayerKiteBuilder.h"
#include "scenes/Scenes.h"

namespace kf {
namespace {

void BM_FlyingFrame(benchmark::State& state) {
  Device::SetHeadless(true);
  Audio::SetHeadless(true);
  Engine engine;
  PlayerDataManager::Record().TutotialCompleted = true;
  PlayerCharacter character;
  character.character = engine.world().CreateObject("Player");
  PlayerKite kite = BuildPlayerKite(engine.world(), character);
  engine.AdvanceFrame(Engine::kHeadlessFrame);
  kite.line->StartFalse();
  kite.flight->MoveCheck(true);
  for (auto _ : state) engine.AdvanceFrame(Engine::kHeadlessFrame);
}
BENCHMARK(BM_FlyingFrame)->Unit(benchmark::kMicrosecond);

// Walking fires the character's hooks every frame: footsteps, the pet's follow check and, in the
// walk-through, its first step's hook.
void BM_GamePlayWalkThroughFrame(benchmark::State& state) {
  Audio::SetHeadless(true);
  Log::SetEcho(false);
  Storage::SetDataDir((std::filesystem::temp_directory_path() / "kf-bench-tutorial").string());
  Engine engine;
  Device::SetHeadless(true);
  World& world = engine.world();
  RegisterGameScenes(world);
  world.LoadSceneNow(kSplashScene);
  engine.AdvanceFrame(Engine::kHeadlessFrame);
  PlayerDataManager::Record().TutotialCompleted = state.range(0) == 0;
  world.LoadSceneNow(kGamePlayScene);
  engine.AdvanceFrame(Engine::kHeadlessFrame);
  Input::SetAxisSource("Horizontal", "bench", 0.6f);
  for (int i = 0; i < 120; ++i) engine.AdvanceFrame(Engine::kHeadlessFrame);
  for (auto _ : state) engine.AdvanceFrame(Engine::kHeadlessFrame);
  Input::SetAxisSource("Horizontal", "bench", 0.0f);
}
BENCHMARK(BM_GamePlayWalkThroughFrame)->ArgName("walkthrough")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kf

BENCHMARK_MAIN();
