#pragma once
// The game clock (scaled, stands still at time scale 0), the fixed clock of the physics steps and
// the real clock. Each engine has its own; Time reads those of the current engine (Engine::Current).

namespace kf {

/// The clocks of one engine, moved by Engine::AdvanceFrame.
struct Clock {
  float delta = 0, unscaledDelta = 0, scale = 1;
  /// Game time as of the beginning of the frame, and real time since the engine started.
  double time = 0, realTime = 0;
  /// Game time of the current (or last) fixed step: 0.02 s more with every step.
  double fixedTime = 0;
  double fixedAccumulator = 0;
  long frames = 0;
  bool inFixed = false;
};

class Time {
 public:
  /// Scaled seconds of the current frame; inside a fixed step, the fixed step length.
  static float deltaTime();
  /// Real seconds of the current frame, independent of the time scale.
  static float unscaledDeltaTime();
  /// Game seconds since the engine started, as of the beginning of this frame; inside a fixed
  /// step, the fixed clock, so a check made every step sees 0.02 s between steps at any frame rate.
  static double time();
  /// Real seconds since the engine started.
  static double realtimeSinceStartup();
  /// The fixed physics step, 0.02 s of scaled time.
  static float fixedDeltaTime() { return kFixedStep; }
  /// Global to the engine; a scene load does not reset it.
  static float timeScale();
  static void setTimeScale(float scale);
  /// Frames advanced since the engine started.
  static long frameCount();
  /// True while fixed updates and the physics step run.
  static bool inFixedStep();

  static constexpr float kFixedStep = 0.02f;
  /// At most this many fixed steps in one frame, so a slow frame never spirals.
  static constexpr int kMaxFixedStepsPerFrame = 8;
};

}  // namespace kf
