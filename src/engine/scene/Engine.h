#pragma once
// The frame loop. One call of AdvanceFrame is one frame of the game, in this order:
//   1. starts of components that became ready since the last frame
//   2. fixed steps: 0.02 s of scaled time each, at most 8 a frame; each runs the components'
//      fixed updates, then the systems' fixed step (physics step, then contact callbacks)
//   3. updates, then the systems' update (animation)
//   4. timed routines and delayed calls whose game time has come
//   5. late updates, then the systems' late update (audio)
//   6. end of frame: destroys, then a pending scene load
// Input is polled by the runner before the call and the frame is drawn after it.
#include "engine/scene/World.h"

namespace kf {

class Engine {
 public:
  /// Creates the world and makes it current; resets the clocks and the time scale to 1.
  Engine();
  ~Engine();

  World& world() { return world_; }

  /// Advances one frame of `realSeconds` real time (scaled by the time scale for game time).
  void AdvanceFrame(float realSeconds);

  /// Frames at the fixed rate the headless runner uses.
  static constexpr float kHeadlessFrame = 1.0f / 60.0f;

 private:
  World world_;
};

}  // namespace kf
