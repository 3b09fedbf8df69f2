#pragma once
// Shared test scaffolding: a fresh engine, a private data folder and frame stepping by hand.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/ScriptRunner.h"
#include "core/PlayerDataManager.h"
#include "engine/audio/Audio.h"
#include "engine/os/Device.h"
#include "engine/scene/Engine.h"
#include "engine/input/Input.h"
#include "engine/scene/Log.h"
#include "engine/scene/Random.h"
#include "engine/storage/SettingsStore.h"
#include "engine/storage/Storage.h"
#include "engine/ui/UI.h"

namespace kf::test {

/// A unique empty folder under the system's temporary folder, removed with the object.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kftest-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return (std::filesystem::path(path_) / name).string(); }

 private:
  std::string path_;
};

/// A widget placed by its top-left corner, `offset` and `size` in reference pixels.
template <class T>
T* AddWidget(World& world, Transform* parent, const std::string& name, glm::vec2 offset, glm::vec2 size) {
  auto* w = world.CreateObject(name, parent)->template AddComponent<T>();
  w->anchor = w->pivot = {0.0f, 0.0f};
  w->offset = offset;
  w->size = size;
  return w;
}

/// A fresh process as far as the game can tell: a new engine (its own clocks, input, device,
/// settings store and record) on an empty data folder. The engine goes before the folder.
class GameTest : public ::testing::Test {
 protected:
  GameTest() {
    Random::Seed(Random::kStartSeed);  // the generator is the process's: start it as a new process does
    Device::SetHeadless(true);
    Audio::SetHeadless(true);
    Log::Clear();
    Storage::SetDataDir(dir.path());
  }
  World& world() { return engine.world(); }
  /// Advances `n` frames of 1/60 s.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.AdvanceFrame(Engine::kHeadlessFrame);
  }
  void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }
  /// Runs a script to its end as a headless run does; "" when it ran through, else its failure
  /// line (named after `source`).
  std::string RunScript(const std::string& text, const std::string& source = "script") {
    ScriptRunner script;
    script.SetOutput([](const std::string&) {});
    if (!script.LoadText(text, source)) return script.message();
    for (int frame = 0; script.Step(engine) == ScriptStatus::Running && frame < 36000; ++frame)
      engine.AdvanceFrame(Engine::kHeadlessFrame);
    return script.exitCode() == 0 ? "" : script.message();
  }

  TempDir dir;
  Engine engine;
};

}  // namespace kf::test
