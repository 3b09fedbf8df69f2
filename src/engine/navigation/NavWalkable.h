#pragma once
// Marks an object's surface as ground that agents may walk on: the top face of a box, or a triangle
// mesh, both in the object's local space (the transform's position, rotation and scale apply).
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace kf {

class NavWalkable : public Component {
 public:
  /// Box footprint: its top face (center.y + size.y / 2) is the walkable surface.
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f, 0.0f, 1.0f};
  /// A mesh instead of the box when `triangles` is not empty (three vertex indices a triangle).
  std::vector<glm::vec3> vertices;
  std::vector<int> triangles;

  /// Appends the walkable triangles in world space (three corners each).
  void AppendWorldTriangles(std::vector<glm::vec3>& out) const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace kf
