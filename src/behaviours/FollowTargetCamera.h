#pragma once
// A camera that follows an object: it can glide to a point kept above (or beside) the target in
// the target's own frame, and it turns smoothly to look at the target.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Component.h"

namespace kf {

class FollowTargetCamera : public Component {
 public:
  Ref<GameObject> TargetObject;
  /// Seconds the glide takes to catch up, about.
  float MoveSmoothTime = 0.3f;
  /// Fraction of the remaining turn made per second; 0 never turns.
  float RotationSpeed = 6.0f;
  /// Where the camera sits, in the target's local space.
  glm::vec3 Offset{0.0f, 15.0f, 0.0f};
  bool Enabled = true;
  /// Glides to the offset point (otherwise it stays where it is and only turns).
  bool isMoveCamera = false;
  /// Its own placement, taken when it is created.
  Transform* myPlacement = nullptr;
  /// The glide's smoothing state.
  glm::vec3 velocity{0.0f};

  void Awake() override;
  void Update() override;
};

}  // namespace kf
