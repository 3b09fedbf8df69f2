/*
 * Steps the engine by a constant frame time, either under a script or for a set length of game
 * time. The script is loaded before the engine exists, so one that fails to load returns 2 without
 * starting the game. A quit request ends either kind of run early with 0.
 */
#include "app/HeadlessRunner.h"

#include <cmath>
#include <cstdio>

#include "app/ScriptRunner.h"
#include "app/Startup.h"
#include "engine/audio/Audio.h"
#include "engine/os/Device.h"
#include "engine/scene/Log.h"

namespace kf {
namespace {
// A script that never ends (waiting on a paused game, say) stops after a day of game time.
constexpr long kMaxScriptFrames = 60L * 60 * 60 * 24;

int RunScript(Engine& engine, ScriptRunner& script) {
  for (long frame = 0; frame < kMaxScriptFrames; ++frame) {
    if (script.Step(engine) != ScriptStatus::Running) break;
    engine.AdvanceFrame(Engine::kHeadlessFrame);
    if (Device::quitRequested()) {
      Log::Info("the game quit before the script ended");
      return 0;
    }
  }
  // Still running here means the frame limit ran out: a finished script breaks out of the loop and
  // a quit returns from inside it.
  if (script.status() == ScriptStatus::Running) {
    std::fprintf(stderr, "script did not finish within a day of game time\n");
    return 2;
  }
  if (script.exitCode() != 0) std::fprintf(stderr, "%s\n", script.message().c_str());
  return script.exitCode();
}
}  // namespace

int RunHeadless(const CommandLine& commandLine) {
  Audio::SetHeadless(true);  // the silent driver: CI machines have no sound card
  ScriptRunner script;
  if (!commandLine.script.empty() && !script.LoadFile(commandLine.script)) {
    std::fprintf(stderr, "%s\n", script.message().c_str());
    return 2;
  }
  Engine engine;
  Device::SetHeadless(true);
  StartGame(engine, commandLine);
  if (!commandLine.script.empty()) return RunScript(engine, script);

  // Rounding keeps a slightly inexact quotient from losing a frame: 10 s at 60 frames a second
  // gives 600.
  const long frames = std::lround(commandLine.seconds.value_or(10.0) / Engine::kHeadlessFrame);
  for (long frame = 0; frame < frames && !Device::quitRequested(); ++frame) engine.AdvanceFrame(Engine::kHeadlessFrame);
  return 0;
}

}  // namespace kf
