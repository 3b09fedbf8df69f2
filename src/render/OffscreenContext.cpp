/*
 * Opens a hidden SDL window only to get a GL context, then draws into a framebuffer backed by its
 * own renderbuffers, so the picture's size is independent of the 64 x 64 window. Create leaves
 * that framebuffer bound for the drawing that follows, and ReadPixels binds it again before
 * copying it out. The handles Create has stored tell the destructor what to release.
 */
#include "render/OffscreenContext.h"

#include <algorithm>
#include <cstdlib>

#include <SDL.h>

#include "render/GL.h"

namespace kf {

// Releases in reverse order of creation: the GL deletes need a live context, and the context goes
// before its window. The tests let a Create that failed midway be undone as far as it got.
OffscreenContext::~OffscreenContext() {
  if (context_) {
    glDeleteFramebuffers(1, &fbo_);
    glDeleteRenderbuffers(1, &color_);
    glDeleteRenderbuffers(1, &depth_);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  }
  if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
  if (sdlVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool OffscreenContext::Create(int width, int height, std::string& why) {
  // No display: the offscreen driver renders through EGL with no X server at all.
  if (!SDL_WasInit(SDL_INIT_VIDEO) && !std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  // SDL picks its video driver here, so the hint has to be set beforehand.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    why = std::string("SDL video does not start: ") + SDL_GetError();
    return false;
  }
  // SDL counts subsystem starts; this marks the one the destructor must give back.
  sdlVideo_ = true;
  // These attributes apply to windows and contexts created afterwards, so they precede both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* window = SDL_CreateWindow("kitefield offscreen", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!window) {
    why = std::string("no GL window: ") + SDL_GetError();
    return false;
  }
  window_ = window;
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    why = std::string("no GL 3.3 core context: ") + SDL_GetError();
    return false;
  }
  context_ = context;
  width_ = width;
  height_ = height;
  glGenRenderbuffers(1, &color_);
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    why = "the offscreen framebuffer is incomplete";
    return false;
  }
  return true;
}

std::vector<uint8_t> OffscreenContext::ReadPixels() const {
  // Until Create has made a context both sizes are 0, so the early return gives an empty vector.
  std::vector<uint8_t> bottomUp(static_cast<size_t>(width_) * height_ * 4);
  if (!context_) return bottomUp;
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  std::vector<uint8_t> topDown(bottomUp.size());
  size_t row = static_cast<size_t>(width_) * 4;
  // GL returns the bottom row first: with a height of 3, output row 0 is copied from row 2.
  for (int y = 0; y < height_; ++y)
    std::copy_n(&bottomUp[(height_ - 1 - y) * row], row, &topDown[y * row]);
  return topDown;
}

void OffscreenContext::Finish() const {
  if (context_) glFinish();
}

}  // namespace kf
