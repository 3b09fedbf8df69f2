#pragma once
// The menu scene as a player meets it: the game started on a profile of the test's choosing, the
// menu opened, and scripts pressing its buttons through the same hit testing a finger uses.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "ScriptSupport.h"
#include "TestSupport.h"
#include "app/Startup.h"
#include "core/SceneNames.h"
#include "menus/MainMenu.h"

namespace kf::test {

class MenuTest : public GameTest {
 protected:
  /// Starts the game on `profile` (the save file's JSON; "" for a first start) and opens the menu.
  void OpenMenu(const std::string& profile = "") {
    if (!profile.empty()) std::ofstream(dir.file("PlayerData.json")) << profile;
    CommandLine commandLine;
    commandLine.dataDir = dir.path();
    StartGame(engine, commandLine);
    Frames(1);
    ReopenMenu();
  }
  /// Loads the menu scene again, as a return from the gameplay scene does.
  void ReopenMenu() {
    world().LoadSceneNow(kMenuScene);
    Frames(1);
  }
  /// Runs a script to its end: "" when it ran through, else its failing line.
  std::string Run(const std::string& text) { return RunScript(text, "menu"); }
  MainMenu& menu() { return *MainMenu::instance; }
  /// The save file as it is on disk.
  std::string SavedProfile() const {
    std::ifstream in(dir.file("PlayerData.json"));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  PlayerData& record() { return PlayerDataManager::Record(); }
  /// The component T of the object `name`, shown or hidden.
  template <class T>
  T* Find(const std::string& name) {
    const auto found = world().FindAll(name, /*includeInactive=*/true);
    return found.empty() ? nullptr : found.front()->GetComponent<T>();
  }
};

}  // namespace kf::test
