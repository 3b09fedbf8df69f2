#include "app/WindowRunner.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <SDL.h>

#include "app/ScriptRunner.h"
#include "app/Startup.h"
#include "engine/graphics/GraphicsOptions.h"
#include "engine/input/Input.h"
#include "engine/os/Device.h"
#include "engine/os/InputSdl.h"
#include "engine/scene/Log.h"
#include "engine/os/Screenshot.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UIPointer.h"
#include "engine/ui/UIRenderer.h"
#include "engine/os/Window.h"
#include "render/GL.h"
#include "render/Palette.h"
#include "render/RenderWarmUp.h"
#include "render/Renderer.h"

namespace kf {
namespace {
constexpr double kFrameSeconds = 1.0 / 60.0;
// A hitch (a breakpoint, a window drag) never turns into a leap of game time.
constexpr float kMaxFrameSeconds = 0.1f;
constexpr size_t kStatFrames = 600;
// What the renderer does ahead each frame until it is ready for every scene (a shader alone can take longer).
constexpr double kWarmUpMsPerFrame = 8.0;

double Now() { return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency()); }

/// Work time of the recent frames (without the pacing wait), for the overlay and the exit line.
class FrameTimes {
 public:
  void Add(double workMs) {
    if (recent_.size() < kStatFrames) recent_.push_back(workMs);
    else recent_[next_++ % kStatFrames] = workMs;
    ++frames_;
  }
  double MedianMs() const {
    if (recent_.empty()) return 0;
    std::vector<double> sorted = recent_;
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
    return sorted[sorted.size() / 2];
  }
  long frames() const { return frames_; }
  /// With KF_FRAME_LOG=FILE every frame's work time goes to FILE, one line a frame, for finding
  /// hitches: "FRAME WORK_MS RENDER_MS SCENE DRAW_CALLS SCALE" (RENDER_MS: the 3D view's share,
  /// SCALE: the share of the window's size the 3D view was drawn at).
  void OpenFrameLog() {
    if (const char* path = std::getenv("KF_FRAME_LOG")) log_ = std::fopen(path, "w");
  }
  void LogFrame(double workMs, const RenderStats& render, const std::string& scene) {
    if (log_)
      std::fprintf(log_, "%ld %.3f %.3f %s %d %.2f\n", frames_, workMs, render.cpuMs, scene.c_str(), render.drawCalls,
                   render.renderScale);
  }
  ~FrameTimes() {
    if (log_) std::fclose(log_);
  }

 private:
  std::FILE* log_ = nullptr;
  std::vector<double> recent_;
  size_t next_ = 0;
  long frames_ = 0;
};

class WindowApp {
 public:
  int Run(const CommandLine& commandLine, ScriptRunner* script);

 private:
  bool Open(const CommandLine& commandLine);
  void Close();
  void PollEvents();
  void HandleKey(const SDL_Event& event);
  /// The window's own keys, pressed on the keyboard or by a script: F3 the frame times, F11 fullscreen.
  void WindowKeys();
  void HandlePointer(const SDL_Event& event);
  void RefreshLayout();
  void SyncTextInput();
  /// Draws the world and the UI into the back buffer (not yet shown).
  void DrawFrame(float deltaSeconds);
  /// Draws, presents and counts the frame.
  void Show(float deltaSeconds, double frameStarted);
  std::string OverlayText() const;
  void Pace(double& nextFrame);
  bool ScriptScreenshot(const std::string& path, std::string& error);
  int Finish(ScriptRunner* script);

  Engine engine_;
  Window window_;
  InputSdl input_;
  Renderer renderer_;
  RenderWarmUp warmUp_{renderer_};
  UIRenderer ui_;
  UILayout layout_;
  UIPointer pointer_;
  FrameTimes times_;
  bool scripted_ = false;
  bool rendererReady_ = false;
  bool drewWorld_ = false;  // the last frame drawn showed the 3D view
  bool shown3D_ = false;
  bool running_ = true;
  bool closedByUser_ = false;
  bool overlay_ = false;
  bool textInput_ = false;
  double shownFps_ = 0;
  double fpsStart_ = 0;
  long fpsFrames_ = 0;
};

bool WindowApp::Open(const CommandLine& commandLine) {
  WindowSettings settings;
  settings.width = commandLine.windowWidth;
  settings.height = commandLine.windowHeight;
  settings.fullscreen = commandLine.fullscreen;
  if (!window_.Open(settings)) return false;
  rendererReady_ = renderer_.Init();
  if (!rendererReady_) Log::Warning("the 3D view is off: the renderer could not start; the UI still draws");
  if (!ui_.Init(true, window_.pixelRatio())) return false;
  if (rendererReady_) ui_.SetTextureLookup([this](const std::string& name) { return renderer_.TextureId(name); });
  input_.Open();
  SDL_StopTextInput();  // SDL starts with text input on; only a focused field wants it
  return true;
}

void WindowApp::Close() {
  input_.Close();
  ui_.Shutdown();
  if (rendererReady_) renderer_.Shutdown();
  window_.Close();
}

void WindowApp::RefreshLayout() {
  const glm::ivec2 size = window_.size();
  layout_.Collect(engine_.world(), static_cast<float>(size.x), static_cast<float>(size.y));
}

void WindowApp::SyncTextInput() {
  const bool wanted = pointer_.focusedField() != nullptr;
  if (wanted == textInput_) return;
  textInput_ = wanted;
  if (wanted) SDL_StartTextInput();
  else SDL_StopTextInput();
}

void WindowApp::HandleKey(const SDL_Event& event) {
  const SDL_Keycode key = event.key.keysym.sym;
  const bool functionKey = key >= SDLK_F1 && key <= SDLK_F12;
  if (pointer_.focusedField() && !functionKey) {
    // While a field has the focus the keyboard types; it does not steer the game.
    if (event.type != SDL_KEYDOWN) return;
    if (key == SDLK_BACKSPACE) pointer_.Backspace();
    if (key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_ESCAPE) pointer_.Submit();
    return;
  }
  input_.HandleEvent(event);
}

void WindowApp::WindowKeys() {
  if (Input::GetKeyDown("f3")) overlay_ = !overlay_;
  if (Input::GetKeyDown("f11")) window_.ToggleFullscreen();
}

void WindowApp::HandlePointer(const SDL_Event& event) {
  const glm::ivec2 size = window_.size();
  // A click a moment ago may have changed what is on screen; a hover changes nothing.
  if (event.type != SDL_MOUSEMOTION || pointer_.AnyPointerDown()) RefreshLayout();
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
      const glm::vec2 p(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
      if (event.type == SDL_MOUSEBUTTONDOWN) pointer_.Down(UIPointer::kMouse, p, layout_);
      else pointer_.Up(UIPointer::kMouse, p, layout_);
      break;
    }
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID || !pointer_.AnyPointerDown()) return;
      pointer_.Move(UIPointer::kMouse, {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)}, layout_);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      // Finger positions come as parts of the window.
      const glm::vec2 p(event.tfinger.x * static_cast<float>(size.x), event.tfinger.y * static_cast<float>(size.y));
      const long long id = static_cast<long long>(event.tfinger.fingerId);
      Input::FeedTouch(id, p, event.type == SDL_FINGERDOWN ? TouchPhase::Began
                              : event.type == SDL_FINGERUP ? TouchPhase::Ended
                                                           : TouchPhase::Moved);
      if (event.type == SDL_FINGERDOWN) pointer_.Down(id, p, layout_);
      else if (event.type == SDL_FINGERUP) pointer_.Up(id, p, layout_);
      else pointer_.Move(id, p, layout_);
      break;
    }
    default: break;
  }
  SyncTextInput();
}

void WindowApp::PollEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT:
        running_ = false;
        closedByUser_ = true;
        break;
      case SDL_WINDOWEVENT:
        if ((event.window.event == SDL_WINDOWEVENT_FOCUS_LOST || event.window.event == SDL_WINDOWEVENT_MINIMIZED) &&
            !scripted_) {
          // Nothing stays held while the player is away: no stuck keys, no held buttons. A script
          // is not a player and keeps what it holds.
          input_.ReleaseAll();
          pointer_.CancelAll();
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: HandleKey(event); break;
      case SDL_TEXTINPUT:
        pointer_.TypeText(event.text.text);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
      case SDL_MOUSEMOTION:
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION: HandlePointer(event); break;
      case SDL_MOUSEWHEEL: {
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        const float sense = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        RefreshLayout();
        pointer_.Wheel({static_cast<float>(x), static_cast<float>(y)},
                       glm::vec2(static_cast<float>(event.wheel.x), static_cast<float>(event.wheel.y)) * sense, layout_);
        break;
      }
      default: input_.HandleEvent(event); break;
    }
  }
}

std::string WindowApp::OverlayText() const {
  const double ms = times_.MedianMs();
  char text[160];
  std::snprintf(text, sizeof text, "%.0f fps   %.2f ms a frame (%.0f possible)\ndraw calls %d   3D %.2f ms   UI %d vertices",
                shownFps_, ms, ms > 0 ? 1000.0 / ms : 0.0, renderer_.stats().drawCalls, renderer_.stats().cpuMs,
                ui_.vertexCount());
  return text;
}

void WindowApp::DrawFrame(float deltaSeconds) {
  const glm::ivec2 pixels = window_.drawableSize();
  const glm::ivec2 points = window_.size();
  glViewport(0, 0, pixels.x, pixels.y);
  glDisable(GL_SCISSOR_TEST);
  if (rendererReady_ && !warmUp_.done()) warmUp_.Step(pixels.x, pixels.y, kWarmUpMsPerFrame);  // cleared below
  RefreshLayout();
  // A screen-filling panel hides the 3D view: clear to its colour and draw no world behind it.
  const bool backdrop = layout_.backdropIndex() >= 0;
  const glm::vec4 clear = backdrop ? layout_.backdropColor() : palette::kSkyTop;
  glClearColor(clear.r, clear.g, clear.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  drewWorld_ = rendererReady_ && !backdrop;
  // The player's graphics quality may fix the 3D view's size (low draws it smaller).
  if (renderer_.fixedRenderScale() != GraphicsOptions::renderScale()) renderer_.SetRenderScale(GraphicsOptions::renderScale());
  if (drewWorld_) renderer_.Render(engine_.world(), pixels.x, pixels.y);
  ui_.BeginFrame(static_cast<float>(points.x), static_cast<float>(points.y), window_.pixelRatio(), deltaSeconds);
  ui_.DrawWidgets(layout_, pointer_);
  if (overlay_) ui_.DrawOverlay(OverlayText());
  ui_.EndFrame();
}

bool WindowApp::ScriptScreenshot(const std::string& path, std::string& error) {
  // Drawn now, from the state the script has reached, so what follows in the script is not in it.
  DrawFrame(0.0f);
  const glm::ivec2 pixels = window_.drawableSize();
  const bool ok = WritePng(path, ReadBackBuffer(pixels.x, pixels.y), error);
  if (ok) Log::Info(Str("screenshot ", path, " (", pixels.x, "x", pixels.y, ")"));
  return ok;
}

void WindowApp::Show(float deltaSeconds, double frameStarted) {
  DrawFrame(deltaSeconds);
  window_.Present();
  const double workMs = (Now() - frameStarted) * 1000.0;
  if (times_.frames() == 0) Log::Timing(Str("first frame shown ", SDL_GetTicks(), " ms after the window opened"));
  if (!shown3D_ && drewWorld_) {
    shown3D_ = true;
    Log::Timing(Str("first 3D frame shown ", SDL_GetTicks(), " ms after the window opened (", workMs, " ms of work)"));
  }
  times_.LogFrame(workMs, renderer_.stats(), engine_.world().activeSceneName());
  if (drewWorld_) renderer_.FrameFinished(workMs);
  times_.Add(workMs);
  ++fpsFrames_;
  const double now = Now();
  if (now - fpsStart_ >= 0.5) {
    shownFps_ = static_cast<double>(fpsFrames_) / (now - fpsStart_);
    fpsStart_ = now;
    fpsFrames_ = 0;
  }
}

void WindowApp::Pace(double& nextFrame) {
  nextFrame += kFrameSeconds;
  const double now = Now();
  if (now > nextFrame + kFrameSeconds) nextFrame = now;  // far behind: do not rush to catch up
  if (window_.vsync()) return;                            // the swap waited for the display already
  if (nextFrame > now) SDL_Delay(static_cast<Uint32>((nextFrame - now) * 1000.0));
}

int WindowApp::Finish(ScriptRunner* script) {
  const double ms = times_.MedianMs();
  Log::Timing(Str("window: ", times_.frames(), " frames, median ", ms, " ms of work a frame (",
                ms > 0 ? static_cast<int>(1000.0 / ms) : 0, " fps possible), ", static_cast<int>(shownFps_ + 0.5),
                " fps shown, ", renderer_.stats().drawCalls, " draw calls"));
  if (!script) return 0;
  if (script->status() == ScriptStatus::Running) {
    if (Device::quitRequested()) return 0;
    std::fprintf(stderr, "%s\n", closedByUser_ ? "the window was closed before the script ended" : "the script stopped");
    return 2;
  }
  if (script->exitCode() != 0) std::fprintf(stderr, "%s\n", script->message().c_str());
  return script->exitCode();
}

int WindowApp::Run(const CommandLine& commandLine, ScriptRunner* script) {
  if (!Open(commandLine)) {
    Close();
    return 1;
  }
  scripted_ = script != nullptr;
  times_.OpenFrameLog();
  if (script) {
    // The script's fingers touch this window through its own layout and pointer routing.
    ScriptScreen screen{&layout_, &pointer_, [this] { return glm::vec2(window_.size()); }};
    script->SetHooks({screen, [this](const std::string& path, std::string& error) { return ScriptScreenshot(path, error); }});
  }
  StartGame(engine_, commandLine);
  double last = Now(), nextFrame = last;
  fpsStart_ = last;
  while (running_ && !Device::quitRequested()) {
    const double started = Now();
    PollEvents();
    if (!running_) break;
    // A script gets the same fixed frames as a headless run, so it behaves the same in both.
    if (script && script->Step(engine_) != ScriptStatus::Running) break;
    if (script) SyncTextInput();  // a script's tap may have moved the text focus
    float dt = static_cast<float>(std::min<double>(started - last, kMaxFrameSeconds));
    last = started;
    if (script) dt = Engine::kHeadlessFrame;
    if (window_.minimized() && !script) {  // nobody is watching: the game waits
      SDL_Delay(50);
      nextFrame = Now();
      continue;
    }
    WindowKeys();
    engine_.AdvanceFrame(dt);
    Show(dt, started);
    Pace(nextFrame);
  }
  const int code = Finish(script);
  Close();
  return code;
}
}  // namespace

int RunWindow(const CommandLine& commandLine) {
  ScriptRunner script;
  const bool scripted = !commandLine.script.empty();
  if (scripted && !script.LoadFile(commandLine.script)) {
    std::fprintf(stderr, "%s\n", script.message().c_str());
    return 2;
  }
  int code = 0;
  {
    WindowApp app;
    code = app.Run(commandLine, scripted ? &script : nullptr);
  }
  SDL_Quit();
  return code;
}

}  // namespace kf
