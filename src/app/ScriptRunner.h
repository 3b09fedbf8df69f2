#pragma once
// Scripts drive the game in either mode, one command a line, '#' starts a comment. They are the
// game's automation interface: tests, replays, bots and demos. Every command is one row of the
// table in ScriptRunner.cpp; `kitefield --help` and the README list that table.
#include <functional>
#include <string>
#include <vector>

#include "app/ScriptFinger.h"
#include "app/ScriptEngage.h"
#include "app/ScriptWalk.h"
#include "engine/scene/Engine.h"
#include "engine/ui/UI.h"

namespace kf {

enum class ScriptStatus { Running, Finished, Failed, Error };

/// What the window adds to the headless behaviour.
struct ScriptHooks {
  /// The window's screen for the script's fingers; unset, they touch a virtual 1280 x 720 screen.
  ScriptScreen screen;
  /// Draws the current state at once and saves it as a PNG; absent in headless runs.
  std::function<bool(const std::string& path, std::string& error)> screenshot;
};

class ScriptRunner {
 public:
  /// Reads a script file; false (and message()) when it cannot be read or a line is malformed.
  bool LoadFile(const std::string& path);
  bool LoadText(const std::string& text, const std::string& sourceName = "script");
  void SetHooks(ScriptHooks hooks);
  /// Where `list`, `print` and `state` write their lines (standard output unless set).
  void SetOutput(std::function<void(const std::string&)> output) { output_ = std::move(output); }

  /// Runs the commands due before this frame; call once per frame before Engine::AdvanceFrame.
  ScriptStatus Step(Engine& engine);
  ScriptStatus status() const { return status_; }
  /// 0 when the script ran through, 1 on a failed expectation, 2 on a script error.
  int exitCode() const;
  const std::string& message() const { return message_; }

  /// Every command, one a line: its name and arguments, then what it does.
  static std::string CommandHelp();

 private:
  using Args = std::vector<std::string>;
  struct Line {
    int number;
    std::vector<std::string> words;
  };
  /// A row of the command table: the name (one or two words), the arguments as the usage shows
  /// them ("[X]" optional, "A|B" one of them), what it does, and its handler. A handler returns
  /// true to go on with the next command in this frame, false when a frame must run first.
  struct Command {
    const char* name;
    const char* arguments;
    const char* usage;
    bool (ScriptRunner::*run)(Engine&, const Args&);
  };
  struct Wait {
    enum Kind { None, Frames, Hold, Axis, Walk, Engage } kind = None;
    long framesLeft = 0;
    int line = 0;
    Ref<Widget> holding;
    std::string holdingName;
    long long finger = 0;
    std::string axis;
  };
  static const std::vector<Command>& Commands();
  bool Execute(Engine& engine, const Line& line);
  void Fail(const std::string& what);
  void ScriptError(const std::string& what);
  bool WaitOver(Engine& engine);
  void Print(const std::string& text);
  GameObject* FindOne(Engine& engine, const std::string& name);
  /// The interactable control of type T (`kind` in messages) on the object NAME, or nullptr
  /// after a failure line.
  template <class T>
  T* FindControl(Engine& engine, const std::string& name, const char* kind);
  bool Seconds(const std::string& text, double& out);

  bool WaitSeconds(Engine&, const Args&);
  bool RunFrames(Engine&, const Args&);
  bool Press(Engine&, const Args&);
  bool HoldControl(Engine&, const Args&);
  bool Drag(Engine&, const Args&);
  /// Keeps `finger` on `control` for SECONDS, then lifts it.
  void KeepFingerDown(Widget& control, const std::string& name, long long finger, double seconds);
  bool Type(Engine&, const Args&);
  bool AxisCommand(Engine&, const Args&);
  bool Key(Engine&, const Args&);
  bool WalkTo(Engine&, const Args&);
  bool Engage(Engine&, const Args&);
  bool Teleport(Engine&, const Args&);
  bool Net(Engine&, const Args&);
  bool SignIn(Engine&, const Args&);
  bool Clock(Engine&, const Args&);
  bool SetProfile(Engine&, const Args&);
  bool SetSetting(Engine&, const Args&);
  bool Save(Engine&, const Args&);
  bool List(Engine&, const Args&);
  bool PrintValue(Engine&, const Args&);
  bool State(Engine&, const Args&);
  bool Ledger(Engine&, const Args&);
  bool Screenshot(Engine&, const Args&);
  bool ExpectScene(Engine&, const Args&);
  bool ExpectActive(Engine&, const Args&);
  bool ExpectInactive(Engine&, const Args&);
  bool ExpectInteractable(Engine&, const Args&);
  bool ExpectNotInteractable(Engine&, const Args&);
  bool ExpectInteractableIs(Engine&, const std::string& name, bool wanted);
  bool ExpectText(Engine&, const Args&);
  bool ExpectValue(Engine&, const Args&);
  bool ExpectOnscreen(Engine&, const Args&);
  bool ExpectProfile(Engine&, const Args&);
  bool ExpectSetting(Engine&, const Args&);
  bool ExpectTimescale(Engine&, const Args&);
  bool ExpectLog(Engine&, const Args&);
  bool Check(bool ok, const std::string& expected, const std::string& found);

  std::vector<Line> lines_;
  size_t next_ = 0;
  int lineNumber_ = 0;  // of the command running now
  Wait wait_;
  ScriptHooks hooks_;
  ScriptFinger finger_;
  ScriptWalk walk_;
  ScriptEngage engage_;
  std::function<void(const std::string&)> output_;
  ScriptStatus status_ = ScriptStatus::Running;
  std::string message_;
  std::string source_ = "script";
  std::vector<std::string> releaseKeys_;
};

}  // namespace kf
