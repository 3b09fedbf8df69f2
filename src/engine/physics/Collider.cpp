#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace kf {
namespace {

// Bullet's default margin rounds the edges of a box by 4 cm; line segments are 2 cm thin, so the
// margin shrinks with the box (the box-box test ignores it, the general convex test does not).
constexpr float kDefaultMargin = 0.04f;
constexpr float kSmallest = 1e-4f;

float BoxMargin(const glm::vec3& half) {
  float smallest = std::min(half.x, std::min(half.y, half.z));
  return std::min(kDefaultMargin, 0.1f * smallest);
}

void ApplyBox(btBoxShape& box, const glm::vec3& half) {
  float margin = BoxMargin(half);
  box.setMargin(margin);  // keeps the outer size; reset it below for the new size
  box.setImplicitShapeDimensions(btVector3(half.x - margin, half.y - margin, half.z - margin));
}

glm::vec3 Positive(const glm::vec3& v) {
  return glm::max(glm::abs(v), glm::vec3(kSmallest));
}

// A triangle mesh shape that owns the arrays it points into. The data sits in a base class so it
// exists before the mesh shape's constructor builds its tree from it.
struct MeshData {
  MeshData(const std::vector<glm::vec3>& vertices, const std::vector<uint32_t>& indices, const glm::vec3& scale) {
    points.reserve(vertices.size() * 3);
    for (const glm::vec3& v : vertices) {
      points.push_back(v.x * scale.x);
      points.push_back(v.y * scale.y);
      points.push_back(v.z * scale.z);
    }
    triangles.reserve(indices.size());
    for (uint32_t i : indices) triangles.push_back(static_cast<int>(i));
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(triangles.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(triangles.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = static_cast<int>(vertices.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(points.data());
    part.m_vertexStride = 3 * sizeof(float);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    array.addIndexedMesh(part, PHY_INTEGER);
  }
  std::vector<float> points;
  std::vector<int> triangles;
  btTriangleIndexVertexArray array;
};

class OwnedMeshShape : private MeshData, public btBvhTriangleMeshShape {
 public:
  OwnedMeshShape(const std::vector<glm::vec3>& vertices, const std::vector<uint32_t>& indices, const glm::vec3& scale)
      : MeshData(vertices, indices, scale), btBvhTriangleMeshShape(&array, true, true) {}
};

}  // namespace

// --- Collider ----------------------------------------------------------------------------------

Collider::Collider() = default;
Collider::~Collider() = default;

Rigidbody* Collider::attachedRigidbody() const { return gameObject().GetComponentInParent<Rigidbody>(); }

void Collider::OnEnable() { world().System<Physics>().Register(*this); }

void Collider::OnDisable() {
  // Also reached while the world is torn down; never create the system then.
  if (Physics* physics = world().FindSystem<Physics>()) physics->Unregister(*this);
}

bool Collider::Reshape(btCollisionShape&, const ColliderShape&) const { return false; }

// --- BoxCollider -------------------------------------------------------------------------------

ColliderShape BoxCollider::Describe(const glm::vec3& scale) const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.extents = 0.5f * Positive(size * scale);
  return s;
}

std::unique_ptr<btCollisionShape> BoxCollider::Build(const ColliderShape& shape) {
  auto box = std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f));
  ApplyBox(*box, shape.extents);
  return box;
}

bool BoxCollider::Reshape(btCollisionShape& existing, const ColliderShape& shape) const {
  ApplyBox(static_cast<btBoxShape&>(existing), shape.extents);
  return true;
}

// --- SphereCollider ----------------------------------------------------------------------------

ColliderShape SphereCollider::Describe(const glm::vec3& scale) const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Sphere;
  glm::vec3 a = glm::abs(scale);
  s.extents.x = std::max(kSmallest, std::abs(radius) * std::max(a.x, std::max(a.y, a.z)));
  return s;
}

std::unique_ptr<btCollisionShape> SphereCollider::Build(const ColliderShape& shape) {
  return std::make_unique<btSphereShape>(shape.extents.x);
}

bool SphereCollider::Reshape(btCollisionShape& existing, const ColliderShape& shape) const {
  static_cast<btSphereShape&>(existing).setUnscaledRadius(shape.extents.x);
  return true;
}

// --- CapsuleCollider ---------------------------------------------------------------------------

ColliderShape CapsuleCollider::Describe(const glm::vec3& scale) const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Capsule;
  s.axis = std::clamp(direction, 0, 2);
  glm::vec3 a = glm::abs(scale);
  float along = a[s.axis];
  float across = std::max(a[(s.axis + 1) % 3], a[(s.axis + 2) % 3]);
  float r = std::max(kSmallest, std::abs(radius) * across);
  // The height includes both caps; a capsule shorter than its width is a sphere.
  float straight = std::max(0.0f, std::abs(height) * along - 2.0f * r);
  s.extents = glm::vec3(r, 0.5f * straight, 0.0f);
  return s;
}

std::unique_ptr<btCollisionShape> CapsuleCollider::Build(const ColliderShape& shape) {
  float r = shape.extents.x, length = 2.0f * shape.extents.y;
  if (shape.axis == 0) return std::make_unique<btCapsuleShapeX>(r, length);
  if (shape.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, length);
  return std::make_unique<btCapsuleShape>(r, length);
}

// --- MeshCollider ------------------------------------------------------------------------------

void MeshCollider::SetMesh(std::vector<glm::vec3> vertices, std::vector<uint32_t> indices) {
  indices.resize(indices.size() / 3 * 3);
  for (uint32_t& i : indices)
    if (i >= vertices.size()) i = 0;  // a bad index collapses its triangle instead of reading past the end
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  ++revision_;
}

ColliderShape MeshCollider::Describe(const glm::vec3& scale) const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Mesh;
  s.extents = scale;
  s.revision = revision_;
  return s;
}

std::unique_ptr<btCollisionShape> MeshCollider::Build(const ColliderShape& shape) {
  if (indices_.empty()) {
    // Bullet cannot build a tree of nothing; an empty mesh is a point that touches nothing.
    return std::make_unique<btEmptyShape>();
  }
  return std::make_unique<OwnedMeshShape>(vertices_, indices_, shape.extents);
}

}  // namespace kf
