#pragma once
// The renderer's first-time costs, paid ahead a piece a frame while no 3D view is on screen (the
// splash): the art kit's pictures painted and uploaded, its meshes uploaded, every shader program
// built, and each program drawn in every state a frame uses it in (by day under the sun's shadow,
// at night, under a lamp, opaque and see-through, both skies). A driver that compiles its code at
// the first draw in a new state, as Mesa's software rasteriser does, then does so here and not
// in the first frame of the menu or in the middle of play.
#include <string>

#include "render/Renderer.h"

namespace kf {

class RenderWarmUp {
 public:
  explicit RenderWarmUp(Renderer& renderer) : renderer_(renderer) {}

  /// Does the next pieces of the work for up to about `budgetMs` (one shader can take longer alone),
  /// drawing into a few pixels at the corner of the bound framebuffer of `pixelWidth` x
  /// `pixelHeight`: call it before the frame is cleared. False once everything is done.
  bool Step(int pixelWidth, int pixelHeight, double budgetMs);
  bool done() const { return stage_ == Stage::Done; }
  /// The number of Step calls that did work, and their summed time.
  int steps() const { return steps_; }
  double milliseconds() const { return milliseconds_; }

 private:
  enum class Stage { Pictures, Meshes, Programs, Passes, Done };
  /// One piece of work; true when the step should end after it (it drew).
  bool Next(int pixelWidth, int pixelHeight);
  void DrawPass(int index, int pixelWidth, int pixelHeight);

  Renderer& renderer_;
  Stage stage_ = Stage::Pictures;
  size_t next_ = 0;
  int steps_ = 0;
  double milliseconds_ = 0;
};

}  // namespace kf
