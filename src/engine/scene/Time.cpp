#include "engine/scene/Time.h"

#include "engine/scene/Engine.h"

namespace kf {
namespace {
/// The current engine's clocks; with no engine alive, clocks that stand at zero.
Clock& C() {
  if (Engine* engine = Engine::Current()) return engine->clock();
  static Clock stopped;
  stopped = Clock{};
  return stopped;
}
}  // namespace

float Time::deltaTime() {
  const Clock& c = C();
  return c.inFixed ? kFixedStep : c.delta;
}
float Time::unscaledDeltaTime() { return C().unscaledDelta; }
double Time::time() {
  const Clock& c = C();
  return c.inFixed ? c.fixedTime : c.time;
}
double Time::realtimeSinceStartup() { return C().realTime; }
float Time::timeScale() { return C().scale; }
void Time::setTimeScale(float scale) { C().scale = scale < 0 ? 0 : scale; }
long Time::frameCount() { return C().frames; }
bool Time::inFixedStep() { return C().inFixed; }

}  // namespace kf
