/*
 * Converts between input axes and ground directions through one shared frame, so that axes from
 * AxesToward, given to MoveDirection, lead the requested way.
 */
#include "engine/scene/WalkingCharacter.h"

namespace kf {

void WalkingCharacter::Set(GameObject* character, GameObject* view) {
  character_ = character;
  view_ = view;
}

void WalkingCharacter::GroundFrame(glm::vec3& right, glm::vec3& forward) const {
  forward = {0.0f, 0.0f, 1.0f};
  if (GameObject* view = view_.get()) {
    const glm::vec3 f = view->transform().forward();
    // A view looking straight down keeps the world's forward rather than a random one.
    if (f.x * f.x + f.z * f.z > 1e-8f) forward = glm::normalize(glm::vec3(f.x, 0.0f, f.z));
  }
  // Up and the flattened forward are perpendicular unit vectors, so the product already has unit
  // length.
  right = glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), forward);
}

glm::vec3 WalkingCharacter::MoveDirection(float horizontal, float vertical) const {
  glm::vec3 right, forward;
  GroundFrame(right, forward);
  return right * horizontal + forward * vertical;
}

glm::vec2 WalkingCharacter::AxesToward(const glm::vec3& direction) const {
  glm::vec3 right, forward;
  GroundFrame(right, forward);
  const glm::vec2 axes(glm::dot(direction, right), glm::dot(direction, forward));
  const float length = glm::length(axes);
  // A vertical direction projects to zero on both axes and would otherwise divide by zero.
  return length > 1e-6f ? axes / length : glm::vec2(0.0f);
}

}  // namespace kf
