#pragma once
// A chain of waits and steps for one component: the legs of a route, the steps of a spinning wheel,
// "wait three seconds, then restart". It runs on its owner's timed routines and keeps their rules:
// it moves on game time only (nothing moves at time scale 0), it is dropped when the owner's object
// is deactivated, and it ends when the owner is destroyed or a scene loads.
//
//   Sequence restart(*this);
//   restart.Wait(3.0f).Then([this] { Restart(); }).Start();
//
//   Sequence spin(*this);                 // eight 45° steps a tenth of a second apart, then the prize
//   spin.Then([this] { Turn(45); }).Wait(0.1f).Repeat(8).Then([this] { ShowPrize(); }).Start();
//
//   Sequence route(*this);                // one leg after another, a pause at each stop
//   for (auto* stop : stops)
//     route.Then([this, stop] { agent->SetDestination(stop->position()); })
//          .WaitUntil([this] { return agent->remainingDistance() < 0.5f; })
//          .Wait(2.0f);
//   route.Start();
//
// Steps run in order; a step runs in the frame its wait ends (a WaitUntil is checked once a frame,
// from the frame after it is reached). A copy of a Sequence is a handle to the same chain.
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Component.h"

namespace kf {

class Sequence {
 public:
  explicit Sequence(Component& owner);

  /// Waits `seconds` of game time.
  Sequence& Wait(float seconds);
  /// Runs `step`, then goes straight on.
  Sequence& Then(std::function<void()> step);
  /// Waits until `condition` holds; checked once a frame.
  Sequence& WaitUntil(std::function<bool()> condition);
  /// Runs the steps added since the start (or since the previous Repeat) `times` times in all,
  /// then goes on.
  Sequence& Repeat(int times);

  /// Runs from the first step; a running chain starts over. Steps added later join the chain.
  void Start();
  /// Stops where it is; no further step runs.
  void Stop();
  /// True from Start until the last step ran, Stop, or the owner's routines were dropped.
  bool running() const;

 private:
  struct Step {
    enum Kind { Wait, Then, WaitUntil, Repeat } kind;
    float seconds = 0;
    std::function<void()> action;
    std::function<bool()> condition;
    int times = 0;
    size_t loopStart = 0;  // Repeat: the first step it repeats
  };
  struct State {
    Ref<Component> owner;
    std::vector<Step> steps;
    std::vector<int> rounds;  // per step: the rounds a Repeat has run
    size_t next = 0;
    RoutineId waiting = 0;
    unsigned run = 0;  // changes with every Start and Stop, so an old wait cannot go on
    bool running = false;
  };
  Sequence& Add(Step step);
  static void Advance(const std::shared_ptr<State>& state);
  /// Waits `seconds`, then advances; false when the owner can run no routine.
  static bool WaitThenAdvance(const std::shared_ptr<State>& state, float seconds);

  std::shared_ptr<State> state_;
};

}  // namespace kf
