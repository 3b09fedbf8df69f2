#pragma once
// A game started as a player starts it, on the test's data folder, driven by scripts; a restart
// is a second engine on the same folder.
#include <memory>
#include <string>

#include "TestSupport.h"
#include "app/ScriptRunner.h"
#include "app/Startup.h"

namespace kf::test {

class SettingsRoadTest : public GameTest {
 protected:
  void SetUp() override { Start(engine); }
  void Start(Engine& target) {
    CommandLine commandLine;
    commandLine.dataDir = dir.path();
    StartGame(target, commandLine);
  }
  /// Runs a script on `target` to its end; "" on success, else the failing line's message.
  static std::string Run(Engine& target, const std::string& text) {
    ScriptRunner script;
    script.SetOutput([](const std::string&) {});
    if (!script.LoadText(text, "settings")) return script.message();
    for (int frame = 0; script.Step(target) == ScriptStatus::Running && frame < 36000; ++frame)
      target.AdvanceFrame(Engine::kHeadlessFrame);
    return script.exitCode() == 0 ? "" : script.message();
  }
  std::string Run(const std::string& text) { return Run(engine, text); }
  /// The game run again on the same folder: this run's settings store and save file closed first.
  std::unique_ptr<Engine> Restart() {
    SettingsStore::Close();
    auto next = std::make_unique<Engine>();
    Device::SetHeadless(true);
    Audio::SetHeadless(true);
    Storage::SetDataDir(dir.path());
    Start(*next);
    return next;
  }
  template <class T>
  T* Widget(const std::string& name) {
    GameObject* o = world().Find(name);
    return o ? o->GetComponent<T>() : nullptr;
  }
};

}  // namespace kf::test
