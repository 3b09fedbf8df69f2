#pragma once
// The interface's picture, kept from frame to frame. A software rasteriser pays for every pixel of
// every blended layer of the interface, and the interface mostly stands still while the world
// moves under it: so it is drawn into a picture of its own, again only in the tiles whose
// triangles changed since the last frame, and that picture is laid over each frame where the
// interface has anything (one blended, unfiltered lookup a pixel).
#include <cstdint>
#include <memory>
#include <vector>

struct ImDrawData;
struct ImDrawList;

namespace kf {

class UILayerCache {
 public:
  UILayerCache();
  ~UILayerCache();
  UILayerCache(const UILayerCache&) = delete;
  UILayerCache& operator=(const UILayerCache&) = delete;

  /// Draws `data` over the bound framebuffer by way of the kept picture. Needs a current GL
  /// context with ImGui's GL backend set up.
  void Draw(const ImDrawData& data);
  /// Frees the GL objects; call while the context is current.
  void Shutdown();
  /// Of the tiles the interface covered in the last frame, the share drawn again (1 after a
  /// change of size, 0 when nothing changed).
  float redrawnShare() const { return redrawnShare_; }

 private:
  struct Rect {
    int x0, y0, x1, y1;  // in tiles, the end exclusive
  };
  bool EnsureTarget(int width, int height);
  /// Each tile's fingerprint of the triangles touching it, in drawing order; 0 for none.
  void Fingerprint(const ImDrawData& data);
  std::vector<Rect> DirtyRects() const;
  void Redraw(const ImDrawData& data, const Rect& tiles);
  void Compose();
  bool EnsureCompose();

  unsigned fbo_ = 0, texture_ = 0;
  int width_ = 0, height_ = 0;  // of the picture, in pixels
  int tilesX_ = 0, tilesY_ = 0;
  float tilePixelsX_ = 0, tilePixelsY_ = 0;  // a tile's size in pixels (display points times scale)
  std::vector<uint64_t> tiles_, kept_;  // this frame's fingerprints and the picture's
  std::vector<std::unique_ptr<ImDrawList>> parts_;  // the triangles of each list a redraw sends
  unsigned composeProgram_ = 0, composeVao_ = 0, composeBuffer_ = 0;
  int sizeUniform_ = -1;
  bool composeTried_ = false;
  float redrawnShare_ = 0;
};

}  // namespace kf
