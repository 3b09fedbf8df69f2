#include "engine/scene/Engine.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/scene/Time.h"

namespace kf {

Engine::Engine() { Time::state() = Time::State{}; }

Engine::~Engine() = default;

void Engine::AdvanceFrame(float realSeconds) {
  Time::State& clock = Time::state();
  const float scaled = realSeconds * clock.scale;
  clock.unscaledDelta = realSeconds;
  clock.delta = scaled;
  clock.time += scaled;
  clock.realTime += realSeconds;
  clock.frames += 1;

  // 1. Components created or enabled since the last frame start now.
  world_.RunPendingStarts();

  // 2. Fixed steps from an accumulator with a cap, so a slow frame never spirals.
  clock.fixedAccumulator += scaled;
  int steps = 0;
  while (clock.fixedAccumulator + 1e-9 >= Time::kFixedStep && steps < Time::kMaxFixedStepsPerFrame) {
    clock.fixedAccumulator -= Time::kFixedStep;
    clock.inFixed = true;
    world_.CallFixedUpdates();
    world_.SystemsFixedStep(Time::kFixedStep);
    clock.inFixed = false;
    ++steps;
  }
  if (steps == Time::kMaxFixedStepsPerFrame) clock.fixedAccumulator = std::fmod(clock.fixedAccumulator, Time::kFixedStep);

  // 3. Updates.
  world_.CallUpdates();
  world_.SystemsUpdate(scaled);

  // 4. Timed routines on game time.
  world_.AdvanceRoutines();

  // 5. Late updates.
  world_.CallLateUpdates();
  world_.SystemsLateUpdate(scaled);

  // 6. Destroys and scene loads take effect.
  world_.EndOfFrame();
  Input::EndFrame();
}

}  // namespace kf
