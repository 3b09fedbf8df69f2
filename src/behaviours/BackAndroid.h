#pragma once
// The device's back key (Escape, a gamepad's B) in a scene: loads the scene named here, or quits
// the game when the name is "Quit".
#include <string>

#include "engine/scene/Component.h"

namespace kf {

class BackAndroid : public Component {
 public:
  static constexpr const char* kQuit = "Quit";

  /// A scene name, or "Quit".
  std::string ParentLeveleName = kQuit;
  /// Not used.
  bool isSinglePlayerGame = false;

  void Update() override;
};

}  // namespace kf
