#pragma once
// Running a script inside a test's own engine, frame by frame, as the headless runner does.
#include <string>

#include "app/ScriptRunner.h"
#include "engine/scene/Engine.h"

namespace kf::test {

/// Runs `text` to its end (at most ten game minutes): "" when it ran through, else the message of
/// its failing line.
inline std::string RunScript(Engine& engine, const std::string& text, const std::string& source = "script") {
  ScriptRunner script;
  script.SetOutput([](const std::string&) {});
  if (!script.LoadText(text, source)) return script.message();
  for (int frame = 0; script.Step(engine) == ScriptStatus::Running && frame < 36000; ++frame)
    engine.AdvanceFrame(Engine::kHeadlessFrame);
  return script.exitCode() == 0 ? "" : script.message();
}

}  // namespace kf::test
