/*
 * Moves a vehicle one frame's step toward a point, turns it and rolls its wheels.
 */
#include "economy/RouteMovement.h"

#include "engine/scene/MathUtil.h"

namespace kf {

void DriveStep(Transform& vehicle, const glm::vec3& point, float speed, float rotationSpeed,
               const std::vector<Ref<GameObject>>& wheels, float dt) {
  // At speed 5 and a frame of 0.02 s the step is at most 0.1 units.
  const glm::vec3 moved = MoveTowards(vehicle.position(), point, speed * dt);
  vehicle.SetPosition(moved);
  const glm::quat heading = vehicle.rotation();
  vehicle.SetRotation(Slerp(heading, LookRotationOr(point - moved, heading), rotationSpeed * dt));
  for (const Ref<GameObject>& wheel : wheels)
    if (GameObject* turned = wheel.get()) turned->transform().Rotate(glm::vec3(1.0f, 0.0f, 0.0f), -speed);
}

}  // namespace kf
