#include "engine/scene/Engine.h"

#include <algorithm>
#include <cmath>

namespace kf {
namespace {
/// Every engine that is alive, oldest first.
std::vector<Engine*>& LiveEngines() {
  static std::vector<Engine*> engines;
  return engines;
}
/// The engine inside AdvanceFrame or being destroyed; it is current over the live ones.
Engine* g_active = nullptr;

/// Makes an engine the active one for a scope and restores the one before.
class ActiveScope {
 public:
  explicit ActiveScope(Engine* engine) : previous_(g_active) { g_active = engine; }
  ~ActiveScope() { g_active = previous_; }
  ActiveScope(const ActiveScope&) = delete;
  ActiveScope& operator=(const ActiveScope&) = delete;

 private:
  Engine* previous_;
};
}  // namespace

Engine::Registration::Registration(Engine* engine) : engine_(engine) { LiveEngines().push_back(engine); }

Engine::Registration::~Registration() {
  auto& engines = LiveEngines();
  engines.erase(std::remove(engines.begin(), engines.end(), engine_), engines.end());
  if (tearingDown_) g_active = previousCurrent_;
}

void Engine::Registration::BeginTeardown() {
  tearingDown_ = true;
  previousCurrent_ = g_active;
  g_active = engine_;
}

Engine::ServiceTable::~ServiceTable() {
  while (!slots.empty()) {
    std::shared_ptr<void> last = std::move(slots.back().object);
    slots.pop_back();
    last.reset();
  }
}

Engine::Engine() = default;

// The members then go in reverse: the world (its components may still use the services), the
// services, and last the registration, which hands "current" back.
Engine::~Engine() { registration_.BeginTeardown(); }

Engine* Engine::Current() {
  if (g_active) return g_active;
  const auto& engines = LiveEngines();
  return engines.empty() ? nullptr : engines.back();
}

void Engine::EndFrameServices() {
  // By index: an end-of-frame call may create another service.
  for (size_t i = 0; i < services_.slots.size(); ++i)
    if (services_.slots[i].endFrame) services_.slots[i].endFrame(services_.slots[i].object.get());
}

void Engine::AdvanceFrame(float realSeconds) {
  ActiveScope active(this);
  Clock& clock = clock_;
  const float scaled = realSeconds * clock.scale;
  clock.unscaledDelta = realSeconds;
  clock.delta = scaled;
  clock.time += scaled;
  clock.realTime += realSeconds;
  clock.frames += 1;

  // 1. Components created or enabled since the last frame start now.
  world_.RunPendingStarts();

  // 2. Fixed steps from an accumulator with a cap, so a slow frame never spirals. The fixed clock
  // moves by exactly one step each time; what the cap drops moves it on afterwards.
  clock.fixedAccumulator += scaled;
  int steps = 0;
  while (clock.fixedAccumulator + 1e-9 >= Time::kFixedStep && steps < Time::kMaxFixedStepsPerFrame) {
    clock.fixedAccumulator -= Time::kFixedStep;
    clock.fixedTime += Time::kFixedStep;
    clock.inFixed = true;
    world_.CallFixedUpdates();
    world_.SystemsFixedStep(Time::kFixedStep);
    clock.inFixed = false;
    ++steps;
  }
  if (steps == Time::kMaxFixedStepsPerFrame) {
    const double kept = std::fmod(clock.fixedAccumulator, static_cast<double>(Time::kFixedStep));
    clock.fixedTime += clock.fixedAccumulator - kept;
    clock.fixedAccumulator = kept;
  }

  // 3. Updates.
  world_.CallUpdates();
  world_.SystemsUpdate(scaled);

  // 4. Timed routines on game time.
  world_.AdvanceRoutines();

  // 5. Late updates.
  world_.CallLateUpdates();
  world_.SystemsLateUpdate(scaled);

  // 6. Destroys and scene loads take effect; then what lasts one frame (key edges) is cleared.
  world_.EndOfFrame();
  EndFrameServices();
}

}  // namespace kf
