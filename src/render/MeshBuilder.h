#pragma once
// Builds flat-shaded low-poly meshes: every triangle gets its own three vertices and its face
// normal, so surfaces read as facets. Shapes are added under a current transform and colour.
// Triangles wind counter-clockwise seen from outside; uv (0,0) is the top-left of an image.
#include <string>

#include <glm/glm.hpp>

#include "engine/graphics/Graphics.h"

namespace kf {

class MeshBuilder {
 public:
  /// Colour of the shapes added next.
  MeshBuilder& Color(const glm::vec4& c) { color_ = c; return *this; }
  /// Transform of the shapes added next (identity by default).
  MeshBuilder& At(const glm::mat4& m) { transform_ = m; return *this; }
  /// Translate, rotate about y (degrees) and scale, composed in that order.
  MeshBuilder& At(const glm::vec3& position, float yawDegrees = 0.0f, const glm::vec3& scale = glm::vec3(1.0f));
  MeshBuilder& Reset() { transform_ = glm::mat4(1.0f); return *this; }

  /// One triangle; skipped when it has no area.
  void Triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, glm::vec2 ua = {0, 0},
                glm::vec2 ub = {0, 0}, glm::vec2 uc = {0, 0});
  /// A triangle turned so that its face looks away from `inside`.
  void OutwardTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& inside);
  /// A quad a-b-c-d counter-clockwise about its outward normal; seen from the front a is the
  /// bottom-right corner of the image, b bottom-left, c top-left, d top-right.
  void Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d, bool doubleSided = false);
  /// An axis-aligned box around `center`.
  void Box(const glm::vec3& center, const glm::vec3& size);
  /// A box whose bottom face is centred on `base` (walls, posts, anything that stands).
  void StandingBox(const glm::vec3& base, const glm::vec3& size);
  /// A square beam of the given thickness from a to b (spars, rails, handles).
  void Beam(const glm::vec3& a, const glm::vec3& b, float thickness);
  /// A tapered cylinder along +y from `base`: radius r0 at the bottom, r1 at the top (0 = cone).
  void Cylinder(const glm::vec3& base, float r0, float r1, float height, int segments, bool caps = true);
  /// A cylinder lying along +x (wheels, logs).
  void CylinderX(const glm::vec3& center, float radius, float length, int segments);
  /// A subdivided icosahedron.
  void Sphere(const glm::vec3& center, float radius, int subdivisions = 1);
  /// A capsule along +y centred on `center`, `height` tip to tip.
  void Capsule(const glm::vec3& center, float radius, float height, int segments = 8);
  /// A gable roof: a triangular prism along x over a w x d footprint at `base`, ridge `height` up.
  void Roof(const glm::vec3& base, float width, float depth, float height, float overhang = 0.15f);

  /// Starts the next submesh: what follows draws with the next material slot.
  void NextSubmesh();
  /// The finished mesh (bounds computed).
  MeshPtr Build(const std::string& name) const;

 private:
  void Emit(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, glm::vec2 ua, glm::vec2 ub, glm::vec2 uc);
  glm::vec4 color_{1.0f};
  glm::mat4 transform_{1.0f};
  Mesh mesh_;
};

}  // namespace kf
