#pragma once
// The share of the window's width and height the 3D view is drawn at, chosen from the frames'
// work times: a software rasteriser spends most of a frame on pixels, so a view drawn at 0.7 of
// the size costs about half and is stretched to the window under a full-size interface. Steps
// down when the recent median frame runs past the frame budget, and back up only once frames have run
// well inside it for a while, so a single hitch changes nothing and the scale never flickers
// between two steps.
#include <vector>

namespace kf {

struct RenderScaleTuning {
  /// The scales a view may be drawn at, largest first. On the software rasteriser stretching a
  /// view filtered costs more than the pixels a 0.85 or 0.7 view saves, while doubling a half-size
  /// view's pixels costs less: the one step there is worth taking is to half the size.
  std::vector<float> steps{1.0f, 0.5f};
  /// Work time a frame should take: a median of 12 ms leaves a 2-core machine room for the
  /// rasteriser's other work and the odd slow frame, so that 95 % stay within 16.7 ms (60 frames a
  /// second).
  double budgetMs = 12.0;
  /// Frames looked at before stepping down, and how many of them must be over the budget: half of
  /// half a second's frames, so the median frame is over it.
  int downWindow = 30;
  int downLongFrames = 15;
  /// Frames looked at before stepping up; at least `upShare` of them must take at most
  /// `upBudgetShare` of the budget. Measured on the play field, a frame drawn at full size costs
  /// about 1.5 times one at half size (the pixels are a part of its work only), so 0.6 of the
  /// budget still fits after the step up. Where it does not, the step down comes within `upWindow`
  /// frames and the next step up waits twice as long (up to `maxUpWaits` times the window).
  int upWindow = 120;
  double upShare = 0.9;
  double upBudgetShare = 0.6;
  int maxUpWaits = 16;
};

class RenderScale {
 public:
  explicit RenderScale(RenderScaleTuning tuning = {});
  /// One finished frame's work time in milliseconds (without the wait for the next frame).
  void AddFrame(double workMs);
  /// The scale to draw the next frame at.
  float scale() const;
  /// Draws at `fixed` from now on (clamped to (0, 1]); 0 hands the choice back to the frame times.
  void SetFixed(float fixed);
  float fixed() const { return fixed_; }

 private:
  void Step(int by);
  RenderScaleTuning tuning_;
  std::vector<double> recent_;  // frames since the last step, oldest first
  int step_ = 0;
  int upWindow_;               // frames looked at before the next step up
  long sinceUp_ = -1;          // frames since the last step up; -1 before the first
  float fixed_ = 0.0f;
};

}  // namespace kf
