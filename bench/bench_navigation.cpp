// Navigation costs: building the mesh of a 400 x 400 m village with 60 houses (cold and from the
// cache), and one frame of 20 agents walking across it.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavObstacle.h"
#include "engine/navigation/NavWalkable.h"
#include "engine/navigation/Navigation.h"
#include "engine/scene/Random.h"

namespace {

constexpr float kWorld = 400.0f;

/// Ground and 60 houses on a jittered grid, so they seldom overlap, at random sizes and headings.
void BuildVillage(kf::World& world) {
  kf::GameObject* ground = world.CreateObject("Ground");
  ground->AddComponent<kf::NavWalkable>()->size = {kWorld, 0.0f, kWorld};
  kf::Random::Seed(42);
  for (int i = 0; i < 60; ++i) {
    const float x = -175.0f + 35.0f * static_cast<float>(i % 10) + kf::Random::Range(-5.0f, 5.0f);
    const float z = -150.0f + 55.0f * static_cast<float>(i / 10) + kf::Random::Range(-5.0f, 5.0f);
    kf::GameObject* house = world.CreateObject("House");
    house->transform().SetPosition({x, 3.0f, z});
    house->transform().SetEulerAngles({0.0f, kf::Random::Range(0.0f, 90.0f), 0.0f});
    house->AddComponent<kf::NavObstacle>()->size = {kf::Random::Range(8.0f, 20.0f), 6.0f,
                                                    kf::Random::Range(8.0f, 16.0f)};
  }
}

glm::vec3 RandomGoal() { return {kf::Random::Range(-190.0f, 190.0f), 0.0f, kf::Random::Range(-190.0f, 190.0f)}; }

void BM_NavMeshBuildCold(benchmark::State& state) {
  kf::Log::SetEcho(false);
  kf::Engine engine;
  BuildVillage(engine.world());
  auto& nav = engine.world().System<kf::Navigation>();
  for (auto _ : state) {
    kf::Navigation::ClearCache();
    nav.Rebuild();
  }
  state.counters["polygons"] = nav.lastBuild().polygons;
}
BENCHMARK(BM_NavMeshBuildCold)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_NavMeshBuildCached(benchmark::State& state) {
  kf::Log::SetEcho(false);
  kf::Engine engine;
  BuildVillage(engine.world());
  auto& nav = engine.world().System<kf::Navigation>();
  nav.Rebuild();
  for (auto _ : state) nav.Rebuild();
  state.counters["fromCache"] = nav.lastBuild().fromCache ? 1 : 0;
}
BENCHMARK(BM_NavMeshBuildCached)->Unit(benchmark::kMillisecond);

void BM_TwentyAgentsOneFrame(benchmark::State& state) {
  kf::Log::SetEcho(false);
  kf::Engine engine;
  kf::World& world = engine.world();
  BuildVillage(world);
  auto& nav = world.System<kf::Navigation>();
  nav.Rebuild();
  std::vector<kf::NavMeshAgent*> agents;
  for (int i = 0; i < 20; ++i) {
    glm::vec3 start;
    nav.SamplePosition(RandomGoal(), 30.0f, start);
    kf::GameObject* walker = world.CreateObject("Walker");
    walker->transform().SetPosition(start);
    auto* agent = walker->AddComponent<kf::NavMeshAgent>();
    agent->speed = 5.0f;
    agent->SetDestination(RandomGoal());
    agents.push_back(agent);
  }
  long replans = 0;
  for (auto _ : state) {
    nav.Update(1.0f / 60.0f);
    // Keep everyone walking: a new far goal on arrival (its path search is part of the cost).
    for (kf::NavMeshAgent* agent : agents)
      if (agent->remainingDistance() <= 0.1f) {
        agent->SetDestination(RandomGoal());
        ++replans;
      }
  }
  state.counters["replans"] = static_cast<double>(replans);
}
BENCHMARK(BM_TwentyAgentsOneFrame)->Unit(benchmark::kMicrosecond);

/// One SetDestination across the whole village (a pet re-targets every frame it follows).
void BM_PlanAcrossVillage(benchmark::State& state) {
  kf::Log::SetEcho(false);
  kf::Engine engine;
  kf::World& world = engine.world();
  BuildVillage(world);
  world.System<kf::Navigation>().Rebuild();
  kf::GameObject* walker = world.CreateObject("Walker");
  walker->transform().SetPosition({-195.0f, 0.0f, -195.0f});
  auto* agent = walker->AddComponent<kf::NavMeshAgent>();
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;  // alternate goals so the same-goal shortcut never applies
    agent->SetDestination(flip ? glm::vec3(195.0f, 0.0f, 195.0f) : glm::vec3(195.0f, 0.0f, 190.0f));
  }
  state.counters["corners"] = static_cast<double>(agent->pathCorners().size());
}
BENCHMARK(BM_PlanAcrossVillage)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
