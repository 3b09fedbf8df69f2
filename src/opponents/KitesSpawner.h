#pragma once
// The relauncher at the point an opponent's line starts from: a ground opponent back at its post
// puts its kite in the air again through it.
#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace kf {

class KitesSpawner : public Component {
 public:
  /// The kite to relaunch.
  Ref<GameObject> KiteToSpawn;
  /// Kept with the scene; the relaunch places the kite by its line instead.
  glm::vec3 PositionTras{0.0f};

  /// Shows the kite again and puts it back where its line starts.
  void CreateObjects();
};

}  // namespace kf
