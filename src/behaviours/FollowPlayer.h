#pragma once
// A view that keeps its target in sight and turns the sky slowly as time goes by.
#include "engine/scene/Component.h"

namespace kf {

class FollowPlayer : public Component {
 public:
  Ref<GameObject> Target;
  /// Degrees the sky turns per second of game time.
  float SkyRotateSpeed = 0.0f;

  void Update() override;
};

}  // namespace kf
