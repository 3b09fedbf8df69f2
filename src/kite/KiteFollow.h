#pragma once
// Keeps its object at a fixed offset from a kite (the kite's camera, its shadow); the rotation is
// left alone.
#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace kf {

class KiteFollow : public Component {
 public:
  Ref<GameObject> myKite;
  glm::vec3 offset{0.0f};

  void Update() override;
};

}  // namespace kf
