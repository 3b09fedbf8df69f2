#pragma once
// The intro cut scene: runs the clock, and after 25 seconds (or at PlayGame, the skip button)
// shows the loading screen and opens the scene that follows it (build index 1, the menu).
#include "engine/scene/Component.h"

namespace kf {

class CutSceneController : public Component {
 public:
  static constexpr float kLengthSeconds = 25.0f;

  /// Shown while the next scene loads.
  Ref<GameObject> LoadingObj;

  void Start() override;
  void PlayGame();
};

}  // namespace kf
