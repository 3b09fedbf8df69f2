#pragma once
// What the player chose for the drawing of the whole game, kept by the engine (a scene load does
// not reset it): the share of the window's size the 3D view is drawn at. The window's renderer
// reads it every frame; the game sets it from its settings.
namespace kf {

class GraphicsOptions {
 public:
  /// The 3D view's size as a share of the window's, in (0, 1]; 0 lets the frame times choose.
  static float renderScale();
  /// Clamped to [0, 1].
  static void SetRenderScale(float scale);
};

}  // namespace kf
