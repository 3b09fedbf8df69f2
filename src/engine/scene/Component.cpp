/*
 * Passes enable changes, timed routines and named calls on to the world. Both sorts of timer share
 * AddRoutine and CancelRoutines, where a boolean marks the named ones.
 */
#include "engine/scene/Component.h"

#include "engine/scene/Log.h"
#include "engine/scene/World.h"

namespace kf {

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // While building, or before the component is awoken, only the flag changes.
  if (world().building() || !awoken_) return;
  world().DeliverEnableChange(this, gameObject_->activeInHierarchy());
}

RoutineId Component::StartRoutine(float seconds, std::function<void()> then) {
  if (!gameObject_->activeInHierarchy() && !world().building()) {
    Log::Warning(Str("routine not started: object '", gameObject_->name, "' is inactive"));
    return 0;
  }
  return world().AddRoutine(this, seconds, std::move(then), "", false, 0);
}

void Component::StopRoutine(RoutineId id) {
  // StartRoutine returns 0 when it refuses, so stopping that id does nothing.
  if (id != 0) world().CancelRoutines(this, false, nullptr, id);
}

void Component::StopAllRoutines() { world().CancelRoutines(this, false, nullptr); }

void Component::Invoke(const std::string& name, float seconds, std::function<void()> call) {
  world().AddRoutine(this, seconds, std::move(call), name, true, 0);
}

void Component::InvokeRepeating(const std::string& name, float seconds, float repeat,
                                std::function<void()> call) {
  // Invoke passes 0 for a single call, so a repeat of zero or less is raised to a millisecond to
  // stay repeating.
  world().AddRoutine(this, seconds, std::move(call), name, true, repeat > 0 ? repeat : 0.001f);
}

void Component::CancelInvoke(const std::string& name) { world().CancelRoutines(this, true, &name); }
void Component::CancelInvoke() { world().CancelRoutines(this, true, nullptr); }
bool Component::IsInvoking(const std::string& name) const { return world().HasNamedRoutine(this, name); }

}  // namespace kf
