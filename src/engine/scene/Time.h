#pragma once
// The game clock (scaled, stands still at time scale 0) and the real clock.

namespace kf {

class Time {
 public:
  /// Scaled seconds of the current frame; inside a fixed step, the fixed step length.
  static float deltaTime();
  /// Real seconds of the current frame, independent of the time scale.
  static float unscaledDeltaTime();
  /// Game seconds since the program started, as of the beginning of this frame.
  static double time();
  /// Real seconds since the program started.
  static double realtimeSinceStartup();
  /// The fixed physics step, 0.02 s of scaled time.
  static float fixedDeltaTime() { return kFixedStep; }
  /// Global; a scene load does not reset it.
  static float timeScale();
  static void setTimeScale(float scale);
  /// Frames advanced since the program started.
  static long frameCount();
  /// True while fixed updates and the physics step run.
  static bool inFixedStep();

  static constexpr float kFixedStep = 0.02f;
  /// At most this many fixed steps in one frame, so a slow frame never spirals.
  static constexpr int kMaxFixedStepsPerFrame = 8;

 private:
  friend class Engine;
  struct State {
    float delta = 0, unscaledDelta = 0, scale = 1;
    double time = 0, realTime = 0, fixedAccumulator = 0;
    long frames = 0;
    bool inFixed = false;
  };
  static State& state();
};

}  // namespace kf
