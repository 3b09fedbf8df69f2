#pragma once
// The game's window: SDL2 with an OpenGL 3.3 core context, resizable, high-DPI aware, with a
// fullscreen toggle. Vsync is a request: where the driver refuses it the runner paces frames.
#include <string>

#include <glm/glm.hpp>

struct SDL_Window;

namespace kf {

struct WindowSettings {
  std::string title = "kitefield";
  int width = 1280, height = 720;
  bool fullscreen = false;
  bool vsync = true;
};

class Window {
 public:
  Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window();

  /// Opens the window and its GL context; false with a log line when there is no display or no GL.
  bool Open(const WindowSettings& settings);
  void Close();
  bool isOpen() const { return window_ != nullptr; }

  SDL_Window* handle() const { return window_; }
  void* glContext() const { return context_; }
  /// Size in points (what mouse and touch positions use).
  glm::ivec2 size() const;
  /// Size in pixels of the drawable (larger than size() on a high-DPI screen).
  glm::ivec2 drawableSize() const;
  /// Pixels per point.
  float pixelRatio() const;

  void SetFullscreen(bool fullscreen);
  void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
  bool fullscreen() const { return fullscreen_; }
  /// Whether the driver accepted the vsync request (swaps then wait for the display).
  bool vsync() const { return vsync_; }
  bool minimized() const;

  /// Shows the frame drawn into the back buffer.
  void Present();

  /// Why no real display can be used, or "" when one can: SDL falls back to its offscreen driver
  /// by itself, and a game that runs invisibly helps nobody. Asking for a driver through
  /// SDL_VIDEODRIVER (tests draw offscreen on purpose) counts as a display.
  static std::string NoDisplayReason(const char* currentDriver, const char* requestedDriver);

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool fullscreen_ = false;
  bool vsync_ = false;
  bool ownsVideo_ = false;
};

}  // namespace kf
