/*
 * Works out the anchored point and its distance from the main camera, and keeps the optional
 * distance label in step with them.
 */
#include "engine/ui/WorldAnchor.h"

#include <cmath>

#include "engine/graphics/Graphics.h"

namespace kf {

glm::vec3 WorldAnchor::point() const {
  const GameObject* followed = target.get();
  return (followed ? followed->transform().position() : worldPosition) + worldOffset;
}

float WorldAnchor::DistanceFromCamera() const {
  const Camera* camera = Camera::Main(world());
  return camera ? glm::length(point() - camera->transform().position()) : 0.0f;
}

void WorldAnchor::LateUpdate() {
  Text* label = distanceLabel.get();
  if (!label) return;
  std::string shown = std::to_string(std::lround(DistanceFromCamera())) + distanceUnit;
  // Assigned only when the string differs: 12.3 and 12.4 both round to 12.
  if (label->text != shown) label->text = std::move(shown);
}

}  // namespace kf
