#pragma once
// A touch-driven pick-up character: it notes where the first touch began, gathers food and soda
// it runs into, loses food when hit, and restarts the scene when it reaches the exit.
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/animation/Animator.h"
#include "engine/scene/Component.h"

namespace kf {

class TouchControl : public Component {
 public:
  float restartLevelDelay = 1.0f;
  int32_t pointsPerFood = 10;
  int32_t pointsPerSoda = 20;
  /// Not used.
  int32_t wallDamage = 1;
  Ref<Animator> animator;
  int32_t food = 0;
  glm::vec2 touchOrigin{-1.0f, 0.0f};

  void Start() override;
  void Update() override;
  void OnTriggerEnter(const Contact& contact) override;
  void LoseFood(int loss);
  /// Loads the running scene again.
  void Restart();
};

}  // namespace kf
