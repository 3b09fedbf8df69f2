/*
 * Plays a list of steps in a loop that runs until a step has to wait, then leaves the rest to a
 * timed routine of the owner, whose callback re-enters the loop. Handles and pending callbacks
 * share one state, so a step can add steps or stop the chain it belongs to. The run number,
 * changed by Start and Stop, tells a late callback or an outer loop pass that its run is over.
 */
#include "engine/scene/Sequence.h"

#include <algorithm>

#include "engine/scene/World.h"

namespace kf {

Sequence::Sequence(Component& owner) : state_(std::make_shared<State>()) { state_->owner = &owner; }

Sequence& Sequence::Add(Step step) {
  state_->steps.push_back(std::move(step));
  // Grows together with steps, because a Repeat counts its rounds under its own step index.
  state_->rounds.push_back(0);
  return *this;
}

Sequence& Sequence::Wait(float seconds) {
  Step step{Step::Wait};
  step.seconds = seconds;
  return Add(std::move(step));
}

Sequence& Sequence::Then(std::function<void()> action) {
  Step step{Step::Then};
  step.action = std::move(action);
  return Add(std::move(step));
}

Sequence& Sequence::WaitUntil(std::function<bool()> condition) {
  Step step{Step::WaitUntil};
  step.condition = std::move(condition);
  return Add(std::move(step));
}

Sequence& Sequence::Repeat(int times) {
  Step step{Step::Repeat};
  step.times = times;
  for (size_t i = state_->steps.size(); i-- > 0;) {
    if (state_->steps[i].kind == Step::Repeat) {
      step.loopStart = i + 1;
      break;
    }
  }
  return Add(std::move(step));
}

void Sequence::Start() {
  Stop();
  State& s = *state_;
  s.running = true;
  s.next = 0;
  std::fill(s.rounds.begin(), s.rounds.end(), 0);
  Advance(state_);
}

void Sequence::Stop() {
  State& s = *state_;
  if (s.waiting != 0 && s.owner) s.owner->StopRoutine(s.waiting);
  s.waiting = 0;
  s.running = false;
  ++s.run;
}

bool Sequence::running() const {
  const State& s = *state_;
  if (!s.running || !s.owner) return false;
  return s.waiting == 0 || s.owner->world().RoutinePending(s.waiting);
}

bool Sequence::WaitThenAdvance(const std::shared_ptr<State>& state, float seconds) {
  // The routine holds the chain, so a chain started from a temporary handle still runs.
  const unsigned run = state->run;
  state->waiting = state->owner->StartRoutine(seconds, [state, run] {
    if (state->run == run) Advance(state);
  });
  return state->waiting != 0;
}

void Sequence::Advance(const std::shared_ptr<State>& state) {
  State& s = *state;
  s.waiting = 0;
  const unsigned run = s.run;  // a step that starts or stops the chain ends this pass
  while (s.running && s.run == run && s.next < s.steps.size()) {
    if (!s.owner) {
      s.running = false;
      return;
    }
    const size_t index = s.next++;
    const Step step = s.steps[index];  // a copy: a step may add steps
    switch (step.kind) {
      case Step::Then:
        if (step.action) step.action();
        break;
      case Step::Wait:
        if (!WaitThenAdvance(state, step.seconds)) s.running = false;
        return;
      case Step::WaitUntil:
        if (!step.condition || step.condition()) break;
        // Points back at this same step, so the pass after the zero wait tests the condition
        // again.
        s.next = index;
        if (!WaitThenAdvance(state, 0.0f)) s.running = false;
        return;
      case Step::Repeat:
        // The steps have already run once on the first arrival: with times 8 the count jumps back
        // at 1 to 7 and goes on at 8.
        if (++s.rounds[index] < step.times) s.next = step.loopStart;
        break;
    }
  }
  if (s.run == run && s.next >= s.steps.size()) s.running = false;
}

}  // namespace kf
