/*
 * Brings up SDL video, one window and its OpenGL context, then answers size queries and swaps
 * buffers until everything is torn down. Opening runs in stages, and a stage that fails after
 * video has started calls Close(), which copes with a half-built state. The null window pointer
 * marks the closed state: queries then return zero sizes or defaults, and presenting or switching
 * fullscreen does nothing.
 */
#include "engine/os/Window.h"

#include <cstdlib>
#include <cstring>

#include <SDL.h>

#include "engine/scene/Log.h"

namespace kf {

Window::~Window() { Close(); }

// A non-empty request wins before the current driver is looked at: "offscreen" with no request
// gives a reason, while "offscreen" requested as "offscreen" gives "".
std::string Window::NoDisplayReason(const char* currentDriver, const char* requestedDriver) {
  if (requestedDriver && *requestedDriver) return "";
  if (!currentDriver) return "SDL started no video driver";
  if (std::strcmp(currentDriver, "offscreen") == 0 || std::strcmp(currentDriver, "dummy") == 0)
    return Str("SDL fell back to its '", currentDriver, "' driver (DISPLAY and WAYLAND_DISPLAY are not set)");
  return "";
}

bool Window::Open(const WindowSettings& settings) {
  // A second call while open succeeds without applying the new settings.
  if (window_) return true;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Error(Str("no display found: ", SDL_GetError(), " (run on a desktop, under xvfb-run, or with --headless)"));
    return false;
  }
  // Set before the display check, so that Close() on the failure paths below also shuts the video
  // subsystem down.
  ownsVideo_ = true;
  const std::string noDisplay = NoDisplayReason(SDL_GetCurrentVideoDriver(), std::getenv("SDL_VIDEODRIVER"));
  if (!noDisplay.empty()) {
    Log::Error(Str("no display found: ", noDisplay,
                   "; run on a desktop, under xvfb-run, with SDL_VIDEODRIVER=offscreen, or with --headless"));
    Close();
    return false;
  }
  // SDL reads these attributes when it creates the window and context, so they must be set before
  // both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                             settings.height, flags);
  if (!window_) {
    // The error text is read before Close(), whose SDL calls could replace it.
    Log::Error(Str("the window could not be created: ", SDL_GetError()));
    Close();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, 320, 240);
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    Log::Error(Str("no OpenGL 3.3 core context: ", SDL_GetError()));
    Close();
    return false;
  }
  // The swap interval set below applies to the current context.
  SDL_GL_MakeCurrent(window_, context_);
  fullscreen_ = settings.fullscreen;
  // A request only: some drivers (Xvfb's) refuse it, and then the runner paces the frames.
  vsync_ = settings.vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!settings.vsync) SDL_GL_SetSwapInterval(0);
  Log::Info(Str("window ", settings.width, "x", settings.height, " on ", SDL_GetCurrentVideoDriver(),
                vsync_ ? ", vsync on" : ", vsync refused: frames paced by the game"));
  return true;
}

// The context goes before its window, and the video subsystem last. Clearing the pointers and the
// flag makes repeated calls harmless, as when the destructor follows an explicit close.
void Window::Close() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  context_ = nullptr;
  window_ = nullptr;
  if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  ownsVideo_ = false;
}

glm::ivec2 Window::size() const {
  glm::ivec2 s{0, 0};
  if (window_) SDL_GetWindowSize(window_, &s.x, &s.y);
  return s;
}

glm::ivec2 Window::drawableSize() const {
  glm::ivec2 s{0, 0};
  if (window_) SDL_GL_GetDrawableSize(window_, &s.x, &s.y);
  return s;
}

// Uses heights only: 1440 pixels over 720 points gives 2. A zero height on either side gives 1,
// which avoids dividing by zero.
float Window::pixelRatio() const {
  const glm::ivec2 points = size(), pixels = drawableSize();
  return points.y > 0 && pixels.y > 0 ? static_cast<float>(pixels.y) / static_cast<float>(points.y) : 1.0f;
}

void Window::SetFullscreen(bool fullscreen) {
  if (!window_ || fullscreen == fullscreen_) return;
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning(Str("fullscreen could not be ", fullscreen ? "entered" : "left", ": ", SDL_GetError()));
    return;
  }
  // Reached only when SDL accepted the switch, so after a refusal ToggleFullscreen() tries the
  // same direction again.
  fullscreen_ = fullscreen;
}

bool Window::minimized() const { return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED); }

void Window::Present() {
  if (window_) SDL_GL_SwapWindow(window_);
}

}  // namespace kf
