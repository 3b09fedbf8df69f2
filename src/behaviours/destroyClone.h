#pragma once
// An effect that removes its object seven seconds (game time) after it starts.
#include "engine/scene/Component.h"

namespace kf {

class destroyClone : public Component {
 public:
  static constexpr float kLifeSeconds = 7.0f;

  void Start() override;
};

}  // namespace kf
