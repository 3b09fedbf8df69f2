// What a script's actions cost: a press through layout and hit testing on a screen of 100 buttons
// (every press lays the screen out afresh, as a finger's touch sees it), and one frame of walk-to
// (a path planned afresh across a 100 x 100 m field with a wall of ten sheds, then the axes set).
#include <benchmark/benchmark.h>

#include <string>

#include "app/ScriptFinger.h"
#include "app/ScriptWalk.h"
#include "engine/navigation/NavObstacle.h"
#include "engine/navigation/NavWalkable.h"
#include "engine/navigation/Navigation.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"
#include "engine/scene/WalkingCharacter.h"

namespace {
using namespace kf;

void BM_ScriptPressOn100Buttons(benchmark::State& state) {
  Log::SetEcho(false);
  Engine engine;
  auto* canvas = engine.world().CreateObject("Canvas")->AddComponent<Canvas>();
  std::vector<Button*> buttons;
  for (int i = 0; i < 100; ++i) {
    std::string name = "B";  // appended, not "B" + ...: GCC 12's -Wrestrict misreads that at -O3
    name += std::to_string(i);
    auto* b = engine.world().CreateObject(name, &canvas->transform())->AddComponent<Button>();
    b->anchor = b->pivot = {0.0f, 0.0f};
    b->offset = {12.0f + 126.0f * static_cast<float>(i % 10), 10.0f + 70.0f * static_cast<float>(i / 10)};
    b->size = {120, 64};
    b->label = "Button";
    buttons.push_back(b);
  }
  ScriptFinger finger;
  long clicked = 0;
  for (auto _ : state) clicked += finger.Tap(engine.world(), *buttons[57]).empty();
  if (clicked != static_cast<long>(state.iterations())) state.SkipWithError("a press was refused");
}
BENCHMARK(BM_ScriptPressOn100Buttons)->Unit(benchmark::kMicrosecond);

void BM_WalkToOneFrame(benchmark::State& state) {
  Log::SetEcho(false);
  Engine engine;
  World& world = engine.world();
  world.CreateObject("Field")->AddComponent<NavWalkable>()->size = {100.0f, 0.0f, 100.0f};
  for (int i = 0; i < 10; ++i) {  // a wall with one gap at the far end
    GameObject* shed = world.CreateObject("Shed");
    shed->transform().SetPosition({-45.0f + 9.0f * static_cast<float>(i), 2.0f, 0.0f});
    shed->AddComponent<NavObstacle>()->size = {9.0f, 4.0f, 4.0f};
  }
  GameObject* walker = world.CreateObject("Walker");
  walker->transform().SetPosition({-40.0f, 0.0f, -40.0f});
  world.System<WalkingCharacter>().Set(walker);
  GameObject* well = world.CreateObject("Well");
  well->transform().SetPosition({-40.0f, 0.0f, 40.0f});
  world.System<Navigation>().Rebuild();
  ScriptWalk walk;
  if (!walk.Start(world, *well).empty()) state.SkipWithError("no path");
  std::string why;
  long frames = 0;
  for (auto _ : state) {
    if (++frames % 100 == 0) {  // the walker stands still: begin again before the walk gives up
      state.PauseTiming();
      walk.Start(world, *well);
      state.ResumeTiming();
    }
    if (walk.Step(world, why) != ScriptWalk::State::Walking) {
      state.SkipWithError(why.c_str());
      break;
    }
  }
}
BENCHMARK(BM_WalkToOneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
