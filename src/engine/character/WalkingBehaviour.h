#pragma once
// The character's default behaviour: walking and running on the ground where the camera's heading
// and the axes point, turning smoothly toward the way it goes, and falling where there is no ground.
#include "engine/character/CharacterBehaviour.h"

namespace kf {

class WalkingBehaviour : public CharacterBehaviour {
 public:
  /// How much of the gap between the velocity it has and the velocity it wants a falling character
  /// closes each physics step (a little steering in the air).
  float airControl = 0.08f;
  /// How much of the gap between the feet and the ground closes each physics step.
  float groundPull = 0.5f;
  /// The fastest the ground pull lifts the character up a step, metres per second.
  float maxClimbSpeed = 3.0f;

  /// Subscribes to the controller on this object and becomes its default behaviour.
  void Awake() override;
  void StepWhileCurrent(float dt) override;

 private:
  void StepOnGround(const glm::vec3& wanted, float dt);
  void StepInAir(const glm::vec3& wanted);
};

}  // namespace kf
