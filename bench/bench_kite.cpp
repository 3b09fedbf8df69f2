// The simulation cost of one frame of the player's kite swooping on its line (flight, line
// segments, the swept line test) at 60 frames a second.
#include <benchmark/benchmark.h>

#include "core/PlayerDataManager.h"
#include "engine/audio/Audio.h"
#include "engine/os/Device.h"
#include "engine/scene/Engine.h"
#include "kite/HelicopterController.h"
#include "kite/PlayerRope.h"
#include "scenes/PlayerKiteBuilder.h"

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

}  // namespace
}  // namespace kf

BENCHMARK_MAIN();
