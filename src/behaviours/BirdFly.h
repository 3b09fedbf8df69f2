#pragma once
// Circles its object around a pivot, about its own down axis (clockwise seen from above for an
// upright object), `speed` degrees per second of game time.
#include "engine/scene/Component.h"

namespace kf {

class BirdFly : public Component {
 public:
  float speed = 30.0f;
  /// The pivot.
  Ref<GameObject> RopePoint;

  void Update() override;
};

}  // namespace kf
