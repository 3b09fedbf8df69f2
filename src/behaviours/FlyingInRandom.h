#pragma once
// A flier that wanders: every 1.5 s its forward axis turns to a random heading in the x-y plane,
// and every frame its rigid body flies it along its up axis at 2 units per second.
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"

namespace kf {

class FlyingInRandom : public Component {
 public:
  static constexpr float kTurnSeconds = 1.5f;
  static constexpr float kSpeed = 2.0f;

  /// Seconds left until the next change of heading.
  float timeToChangeDirection = kTurnSeconds;

  void Start() override;
  void Update() override;

 private:
  void ChangeDirection();
  Ref<Rigidbody> body_;
};

}  // namespace kf
