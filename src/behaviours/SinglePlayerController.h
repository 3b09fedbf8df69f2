#pragma once
// A simple arcade mover: the "Horizontal" and "Vertical" axes push it across the ground within a
// box, tilting it as it goes; an "Enemy" it flies into shows the cut text and costs health.
#include <cstdint>

#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/ui/UI.h"

namespace kf {

/// The box a mover keeps inside, world units.
struct Boundary {
  float xMin = 0, xMax = 0, zMin = 0, zMax = 0, yMin = 0, yMax = 0;
};

class SinglePlayerController : public Component {
 public:
  static constexpr float kHitDamage = 10.0f;

  Ref<Text> CutText;
  float speed = 10.0f;
  float tilt = 4.0f;
  Boundary boundary;
  Ref<Slider> healthSlider;
  int32_t maxHealth = 100;
  /// Not used.
  int32_t healthFallRate = 0;
  float nextFire = 0.0f;

  void Start() override;
  void FixedUpdate() override;
  /// Moves along +x at full speed (the on-screen up button).
  void UpButtonPress();
  void OnTriggerEnter(const Contact& contact) override;

 private:
  /// Keeps the body inside `boundary`.
  void ClampToBoundary();
  Ref<Rigidbody> body_;
};

}  // namespace kf
