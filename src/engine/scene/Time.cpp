#include "engine/scene/Time.h"

namespace kf {

Time::State& Time::state() {
  static State s;
  return s;
}

float Time::deltaTime() { return state().inFixed ? kFixedStep : state().delta; }
float Time::unscaledDeltaTime() { return state().unscaledDelta; }
double Time::time() { return state().time; }
double Time::realtimeSinceStartup() { return state().realTime; }
float Time::timeScale() { return state().scale; }
void Time::setTimeScale(float scale) { state().scale = scale < 0 ? 0 : scale; }
long Time::frameCount() { return state().frames; }
bool Time::inFixedStep() { return state().inFixed; }

}  // namespace kf
