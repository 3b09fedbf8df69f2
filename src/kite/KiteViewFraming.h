#pragma once
// A flying view that keeps the player and the kite in the picture: it turns to a point between the
// character's head and the kite, and stands back along its own line of sight as far as a long line
// needs, easing there so the view never jumps. A short line keeps the view's own framing.
#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace kf {

class KiteViewFraming : public Component {
 public:
  Ref<GameObject> kite;
  /// The character the view belongs to (its parent).
  Ref<GameObject> character;
  /// The view's own place and aim, in the character's frame, for a kite close to the hand.
  glm::vec3 from{0.0f, 4.0f, -24.0f}, at{0.0f, 13.0f, 0.0f};
  /// Where the aim lies between the head and the kite: 0 the head, 1 the kite.
  float towardsKite = 0.6f;
  /// Share of the half-height of the picture the kite may use, so it never touches an edge (the
  /// character's head may reach the bottom edge).
  float margin = 0.75f;
  float fieldOfView = 60.0f;
  /// How quickly the view eases to its new framing, per second.
  float easing = 3.0f;

  void OnEnable() override;
  void LateUpdate() override;

 private:
  glm::vec3 aim_{0.0f};
  float distance_ = 0.0f;
  bool placed_ = false;
  void Frame(float blend);
};

}  // namespace kf
