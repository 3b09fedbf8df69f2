// The simulation cost of opponent kites with their lines, per frame of 1/60 s: each opponent a
// ground object with a hand, its kite built by the scene's builder (pilot, line, face, flutter),
// flown by its pilot every physics step with its line re-laid every frame, physics and animation
// included, nothing drawn. Five opponents is the default world; fifty is ten times as many.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"
#include "engine/scene/Random.h"
#include "engine/navigation/NavWalkable.h"
#include "engine/navigation/Navigation.h"
#include "scenes/GroundOpponentBuilder.h"
#include "scenes/OpponentKiteBuilder.h"

namespace {

struct Sky {
  kf::Engine engine;

  explicit Sky(int opponents) {
    kf::Random::Seed(9);
    kf::World& world = engine.world();
    const kf::OpponentKiteValues values;
    for (int i = 0; i < opponents; ++i) {
      // Posts on a ring around the village, 40 units apart along it.
      const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(opponents);
      const float ring = 40.0f * static_cast<float>(opponents) / 6.2831853f + 20.0f;
      const glm::vec3 post(ring * std::cos(angle), 0.0f, ring * std::sin(angle));
      kf::GameObject* opponent = world.CreateObject("Opponent" + std::to_string(i + 1));
      opponent->transform().SetPosition(post);
      kf::GameObject* hand = world.CreateObject("Hand", &opponent->transform());
      hand->transform().SetLocalPosition(glm::vec3(0.4f, 1.5f, 0));
      kf::OpponentKiteLinks links;
      links.flyingTarget = opponent;
      links.hand = hand;
      kf::BuildOpponentKite(world, "OpponentKite" + std::to_string(i + 1), values, links,
                            post + glm::vec3(20, 22, 0), glm::vec3(0, 0, 1));
    }
    // Settle into flight: the first heading and pace changes are behind.
    for (int i = 0; i < 120; ++i) engine.AdvanceFrame(kf::Engine::kHeadlessFrame);
  }
};

void BM_OpponentKitesFrame(benchmark::State& state) {
  kf::Log::SetEcho(false);
  Sky sky(static_cast<int>(state.range(0)));
  for (auto _ : state) sky.engine.AdvanceFrame(kf::Engine::kHeadlessFrame);
  state.counters["kites"] = static_cast<double>(state.range(0));
  state.counters["us_per_kite"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(BM_OpponentKitesFrame)->ArgName("opponents")->Arg(5)->Arg(50)->Unit(benchmark::kMicrosecond);

// The same ring of posts with whole ground opponents on a walkable field: each faces its kite, its
// activator measures the player's distance (the player stands in the middle, so every opponent is
// on), and the kite flies as above.
struct Village {
  kf::Engine engine;

  explicit Village(int opponents) {
    kf::Random::Seed(9);
    kf::World& world = engine.world();
    const float ring = 40.0f * static_cast<float>(opponents) / 6.2831853f + 20.0f;
    world.CreateObject("Field")->AddComponent<kf::NavWalkable>()->size = glm::vec3(2.5f * ring + 60.0f, 0, 2.5f * ring + 60.0f);
    kf::GameObject* player = world.CreateObject("Player");
    player->tag = "TPSPlayer";
    kf::GroundOpponentValues values;
    values.activatorDistance = 2.0f * ring;
    for (int i = 0; i < opponents; ++i) {
      const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(opponents);
      const glm::vec3 post(ring * std::cos(angle), 0.0f, ring * std::sin(angle));
      kf::BuildGroundOpponent(world, i + 1, values, post, -post);
    }
    world.System<kf::Navigation>().Rebuild();
    for (int i = 0; i < 120; ++i) engine.AdvanceFrame(kf::Engine::kHeadlessFrame);
  }
};

void BM_GroundOpponentsFrame(benchmark::State& state) {
  kf::Log::SetEcho(false);
  Village village(static_cast<int>(state.range(0)));
  for (auto _ : state) village.engine.AdvanceFrame(kf::Engine::kHeadlessFrame);
  state.counters["us_per_opponent"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                         benchmark::Counter::kIsIterationInvariantRate |
                                                             benchmark::Counter::kInvert);
}
BENCHMARK(BM_GroundOpponentsFrame)->ArgName("opponents")->Arg(5)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
