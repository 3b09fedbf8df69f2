#pragma once
// Collision volumes as components: box, sphere, capsule and static triangle mesh, each solid or a
// trigger. A collider follows its object's world pose and lossy scale; the physics system reads
// moved transforms and changed fields before every fixed step.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/SegmentSweep.h"
#include "engine/scene/Component.h"

class btCollisionShape;
class btCollisionObject;

namespace kf {

class Rigidbody;
class Physics;

/// A collider's shape in world units with the object's scale baked in, compared between steps.
struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule, Mesh };
  Kind kind = Kind::Box;
  glm::vec3 extents{0.0f};  // box: half extents; sphere: x = radius; capsule: x = radius, y = half
                            // length of the straight part; mesh: the scale
  int axis = 1;             // capsule direction
  uint64_t revision = 0;    // mesh data revision
  bool operator==(const ColliderShape&) const = default;
};

class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  /// Triggers report enter / stay / exit and let bodies pass; solid colliders block and report enter.
  bool isTrigger = false;
  /// Offset of the shape in the object's local space (scaled with the object).
  glm::vec3 center{0.0f};

  /// The rigid body on this object or on the nearest ancestor that has one, or null.
  Rigidbody* attachedRigidbody() const;

  void OnEnable() final;
  void OnDisable() final;

 protected:
  /// The shape for the given absolute world scale.
  virtual ColliderShape Describe(const glm::vec3& scale) const = 0;
  /// A new Bullet shape for `shape`.
  virtual std::unique_ptr<btCollisionShape> Build(const ColliderShape& shape) = 0;
  /// Changes `existing` in place when it can (same kind); false asks for a rebuild.
  virtual bool Reshape(btCollisionShape& existing, const ColliderShape& shape) const;

 private:
  friend class Physics;
  // Bookkeeping of the physics system; see Physics.cpp.
  std::unique_ptr<btCollisionShape> btShape_;
  std::unique_ptr<btCollisionObject> btObject_;  // only when the collider stands alone
  ColliderShape shape_;
  Rigidbody* placedBody_ = nullptr;  // the body it belongs to as placed in the physics world
  bool placedTrigger_ = false;
  int placedLayer_ = 0;
  bool inCompound_ = false;
  bool thin_ = false;          // a thin box, swept between steps when code moves it
  Segment sweepFrom_, sweepTo_;  // its centre line at the last step and now
  uint64_t sweptStep_ = 0;       // the step in which it last moved
  bool lineMoved_ = false;       // moved since the last step
  bool boxStale_ = false;  // moved since its broadphase box was last computed
  uint32_t id_ = 0;  // registration number; 0 while not in the physics world
  size_t slot_ = 0;  // index in the physics system's list
  uint64_t seenVersion_ = 0;
  glm::vec3 scale_{1.0f};
  glm::vec3 placedCenter_{0.0f};
};

/// An oriented box of `size` around `center`.
class BoxCollider : public Collider {
 public:
  glm::vec3 size{1.0f};

 protected:
  ColliderShape Describe(const glm::vec3& scale) const override;
  std::unique_ptr<btCollisionShape> Build(const ColliderShape& shape) override;
  bool Reshape(btCollisionShape& existing, const ColliderShape& shape) const override;
};

/// A sphere; non-uniform scale uses the largest axis.
class SphereCollider : public Collider {
 public:
  float radius = 0.5f;

 protected:
  ColliderShape Describe(const glm::vec3& scale) const override;
  std::unique_ptr<btCollisionShape> Build(const ColliderShape& shape) override;
  bool Reshape(btCollisionShape& existing, const ColliderShape& shape) const override;
};

/// A capsule of total `height` (caps included) along local axis `direction` (0 = x, 1 = y, 2 = z).
class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;

 protected:
  ColliderShape Describe(const glm::vec3& scale) const override;
  std::unique_ptr<btCollisionShape> Build(const ColliderShape& shape) override;
};

/// A static triangle mesh in the object's local space. Meant for scenery: it collides with the
/// other shapes but not with another mesh.
class MeshCollider : public Collider {
 public:
  /// Replaces the triangles (three indices per triangle); takes effect at the next step.
  void SetMesh(std::vector<glm::vec3> vertices, std::vector<uint32_t> indices);
  const std::vector<glm::vec3>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }

 protected:
  ColliderShape Describe(const glm::vec3& scale) const override;
  std::unique_ptr<btCollisionShape> Build(const ColliderShape& shape) override;

 private:
  std::vector<glm::vec3> vertices_;
  std::vector<uint32_t> indices_;
  uint64_t revision_ = 0;
};

}  // namespace kf
