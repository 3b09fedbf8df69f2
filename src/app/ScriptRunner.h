#pragma once
// Scripts drive the game in either mode, one command a line, '#' starts a comment. They are the
// game's automation interface: tests, replays, bots and demos.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Engine.h"
#include "engine/ui/UI.h"

namespace kf {

enum class ScriptStatus { Running, Finished, Failed, Error };

/// What the window adds to the headless behaviour.
struct ScriptHooks {
  /// Clicks a button as a finger would (hit testing); headless: Button::Click.
  std::function<bool(Button&)> click;
  /// Presses (down = true) or releases a hold-to-act control.
  std::function<void(HoldButton&, bool down)> hold;
  /// Draws the current state at once and saves it as a PNG; absent in headless runs.
  std::function<bool(const std::string& path, std::string& error)> screenshot;
};

class ScriptRunner {
 public:
  /// Reads a script file; false (and message()) when it cannot be read or a line is malformed.
  bool LoadFile(const std::string& path);
  bool LoadText(const std::string& text, const std::string& sourceName = "script");
  void SetHooks(ScriptHooks hooks) { hooks_ = std::move(hooks); }

  /// Runs the commands due before this frame; call once per frame before Engine::AdvanceFrame.
  ScriptStatus Step(Engine& engine);
  ScriptStatus status() const { return status_; }
  /// 0 when the script ran through, 1 on a failed expectation, 2 on a script error.
  int exitCode() const;
  const std::string& message() const { return message_; }

 private:
  struct Line {
    int number;
    std::vector<std::string> words;
  };
  struct Wait {
    enum Kind { None, Frames, GameSeconds, Hold, Axis } kind = None;
    long framesLeft = 0;
    double until = 0;
    HoldButton* holding = nullptr;
    std::string axis;
  };
  bool Execute(Engine& engine, const Line& line);
  bool Expect(Engine& engine, const Line& line);
  void Fail(const Line& line, const std::string& what);
  void ScriptError(const Line& line, const std::string& what);
  bool WaitOver(Engine& engine);
  GameObject* FindOne(Engine& engine, const Line& line, const std::string& name);

  std::vector<Line> lines_;
  size_t next_ = 0;
  Wait wait_;
  ScriptHooks hooks_;
  ScriptStatus status_ = ScriptStatus::Running;
  std::string message_;
  std::string source_ = "script";
  std::vector<std::string> releaseKeys_;
};

}  // namespace kf
