#pragma once
// Marks a box (a building, a tree trunk) whose ground footprint agents never enter. The box is in
// the object's local space; the mesh keeps agents one agent radius away from its outline.
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace kf {

class NavObstacle : public Component {
 public:
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};

  /// The world outline of the box seen from above (convex, counter-clockwise) and its height range.
  void WorldFootprint(std::vector<glm::vec3>& outline, float& minY, float& maxY) const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace kf
