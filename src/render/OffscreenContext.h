#pragma once
// A hidden OpenGL 3.3 core context drawing into an offscreen framebuffer: for tests, benchmarks
// and pictures made without a window. Without a display it uses SDL's offscreen (EGL) driver.
#include <cstdint>
#include <string>
#include <vector>

namespace kf {

class OffscreenContext {
 public:
  OffscreenContext() = default;
  ~OffscreenContext();
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;

  /// Creates the context and a width x height framebuffer and binds it; false with `why` set.
  bool Create(int width, int height, std::string& why);
  /// RGBA pixels of the framebuffer, top row first.
  std::vector<uint8_t> ReadPixels() const;
  /// Waits until the GPU has finished drawing (for timing whole frames).
  void Finish() const;
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  void* window_ = nullptr;
  void* context_ = nullptr;
  unsigned fbo_ = 0, color_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
  bool sdlVideo_ = false;
};

}  // namespace kf
