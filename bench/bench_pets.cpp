// The simulation cost per frame of 1/60 s of the companions: the player's dog following a player
// who walks a circle (its path re-planned as the player moves on), a flock of birds flying over
// the village (steering, physics, flapping), and the whole gameplay scene with and without its
// dogs and birds, nothing drawn.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "core/PlayerDataManager.h"
#include "core/SceneNames.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/navigation/NavWalkable.h"
#include "engine/navigation/Navigation.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"
#include "engine/scene/Random.h"
#include "engine/storage/Storage.h"
#include "kite/SPGameManager.h"
#include "opponents/RandomFlyer.h"
#include "pets/PetController.h"
#include "scenes/FlockBuilder.h"
#include "scenes/PetBuilder.h"
#include "scenes/Scenes.h"

namespace {

void Quiet() {
  kf::Log::SetEcho(false);
  kf::Audio::SetHeadless(true);
}

// A walkable field, a player walking a 12 m circle at 4 m/s and `dogs` dogs following it.
struct Walk {
  kf::Engine engine;
  kf::GameObject* player = nullptr;
  kf::BuiltPets pets;
  float angle = 0.0f;

  explicit Walk(int dogs) {
    kf::World& world = engine.world();
    world.CreateObject("Field")->AddComponent<kf::NavWalkable>()->size = glm::vec3(80, 0, 80);
    player = world.CreateObject("Player");
    std::vector<kf::Post> homes;
    for (int i = 0; i < dogs; ++i) homes.push_back({glm::vec3(3.0f * static_cast<float>(i), 0, 0), 0.0f});
    pets = kf::BuildPets(world, homes, kf::PetValues{}, player);
    for (kf::PetController* pet : pets.controllers) pet->isPet = true;
    world.System<kf::Navigation>().Rebuild();
    for (int i = 0; i < 120; ++i) Frame();
  }
  // The player moves on, and its movement asks each dog along, as the walking player's input does.
  void Frame() {
    angle += 4.0f / 12.0f / 60.0f;
    player->transform().SetPosition(glm::vec3(12.0f * std::cos(angle), 0, 12.0f * std::sin(angle)));
    for (kf::PetController* pet : pets.controllers) pet->CheckForFollow();
    engine.AdvanceFrame(kf::Engine::kHeadlessFrame);
  }
};

void BM_DogFollowingFrame(benchmark::State& state) {
  Quiet();
  Walk walk(static_cast<int>(state.range(0)));
  for (auto _ : state) walk.Frame();
}
BENCHMARK(BM_DogFollowingFrame)->ArgName("dogs")->Arg(0)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);

void BM_FlockFrame(benchmark::State& state) {
  Quiet();
  kf::Engine engine;
  kf::FlockValues values;
  values.birds = static_cast<int>(state.range(0));
  kf::BuildFlock(engine.world(), values);
  for (int i = 0; i < 120; ++i) engine.AdvanceFrame(kf::Engine::kHeadlessFrame);
  for (auto _ : state) engine.AdvanceFrame(kf::Engine::kHeadlessFrame);
  if (state.range(0) > 0)
    state.counters["us_per_bird"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                       benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}
BENCHMARK(BM_FlockFrame)->ArgName("birds")->Arg(0)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);

// The gameplay scene as built (arg 1), or with its dogs and birds taken out (arg 0); the player
// walks, so the chosen dog follows.
void BM_GamePlaySceneFrame(benchmark::State& state) {
  Quiet();
  kf::Storage::SetDataDir((std::filesystem::temp_directory_path() / "kf-bench-pets").string());
  kf::Engine engine;
  kf::World& world = engine.world();
  kf::RegisterGameScenes(world);
  world.LoadSceneNow(kf::kSplashScene);
  engine.AdvanceFrame(kf::Engine::kHeadlessFrame);
  kf::PlayerDataManager::Record().TutotialCompleted = true;
  world.LoadSceneNow(kf::kGamePlayScene);
  engine.AdvanceFrame(kf::Engine::kHeadlessFrame);
  if (state.range(0) == 0) {
    for (const kf::Ref<kf::GameObject>& pet : kf::SPGameManager::instance->Pets) world.Destroy(pet.get());
    for (kf::RandomFlyer* bird : world.FindObjectsOfType<kf::RandomFlyer>()) world.Destroy(&bird->gameObject());
  }
  kf::Input::SetAxisSource("Horizontal", "bench", 0.6f);
  for (int i = 0; i < 120; ++i) engine.AdvanceFrame(kf::Engine::kHeadlessFrame);
  for (auto _ : state) engine.AdvanceFrame(kf::Engine::kHeadlessFrame);
  kf::Input::SetAxisSource("Horizontal", "bench", 0.0f);
}
BENCHMARK(BM_GamePlaySceneFrame)->ArgName("companions")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
