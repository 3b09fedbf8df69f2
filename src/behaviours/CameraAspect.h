#pragma once
// A scene's camera that also runs the clock again when the scene starts and quits the game on the
// back key.
#include "engine/scene/Component.h"

namespace kf {

class CameraAspect : public Component {
 public:
  void Start() override;
  void LateUpdate() override;
};

}  // namespace kf
