// What a script's actions cost: a press through layout and hit testing on a screen of 100 buttons
// (every press lays the screen out afresh, as a finger's touch sees it), one frame of walk-to
// (a path planned afresh across a 100 x 100 m field with a wall of ten sheds, then the axes set),
// and one frame of engage's aim (every swoop it could start, against six opponents' lines).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "app/ScriptEngage.h"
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

// The kite straight up on a line of 14, the six lines of a village's opponents around it, the
// named one out of reach of any swoop from here, so every phase and length is tried to the end.
void BM_EngageAimOneFrame(benchmark::State& state) {
  ScriptEngage::Kite kite;
  kite.hand = {0.0f, 1.3f, 0.0f};
  kite.bridle = {0.0f, 15.3f, 0.0f};
  kite.centre = {0.0f, 15.65f, 0.0f};
  kite.swoopSpeed = 45.0f;
  kite.swaySpeed = 300.0f;
  kite.letOutSpeed = 6.0f;
  kite.pullInSpeed = 45.0f;
  kite.longestLine = 30.0f;
  std::vector<ScriptEngage::Line> lines;
  for (int i = 0; i < 6; ++i) {
    const float a = 1.047f * static_cast<float>(i);
    const glm::vec3 hand(45.0f * std::cos(a), 1.3f, 45.0f * std::sin(a));
    lines.push_back({hand, hand + glm::vec3(0.0f, 24.0f, 20.0f), glm::vec3(3.0f, 0.0f, -2.0f), i == 0});
  }
  long swoops = 0;
  for (auto _ : state) swoops += ScriptEngage::Aim(kite, lines).control == ScriptEngage::Plan::Swoop;
  benchmark::DoNotOptimize(swoops);
}
BENCHMARK(BM_EngageAimOneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
