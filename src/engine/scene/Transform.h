#pragma once
// Position, rotation and scale of an object relative to its parent, and world-space queries.
// Axes: +x right, +y up, +z forward (a look rotation turns +z toward the target).
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace kf {

class GameObject;

enum class Space { Self, World };

class Transform {
 public:
  explicit Transform(GameObject* owner) : gameObject_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *gameObject_; }

  // --- local state ---
  glm::vec3 localPosition() const { return localPosition_; }
  glm::quat localRotation() const { return localRotation_; }
  glm::vec3 localScale() const { return localScale_; }
  void SetLocalPosition(const glm::vec3& p);
  void SetLocalRotation(const glm::quat& q);
  void SetLocalScale(const glm::vec3& s);
  /// Local rotation as Euler angles in degrees (applied z, then x, then y).
  glm::vec3 localEulerAngles() const;
  void SetLocalEulerAngles(const glm::vec3& degrees);

  // --- world state ---
  glm::vec3 position() const;
  void SetPosition(const glm::vec3& p);
  glm::quat rotation() const;
  void SetRotation(const glm::quat& q);
  glm::vec3 eulerAngles() const;
  void SetEulerAngles(const glm::vec3& degrees);
  /// World scale, ignoring rotation skew.
  glm::vec3 lossyScale() const;
  const glm::mat4& localToWorldMatrix() const;
  glm::mat4 worldToLocalMatrix() const;

  glm::vec3 forward() const;
  glm::vec3 right() const;
  glm::vec3 up() const;

  // --- operations ---
  void Translate(const glm::vec3& delta, Space space = Space::Self);
  /// Rotates by Euler angles in degrees about own axes (Self) or world axes.
  void Rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
  void Rotate(const glm::vec3& axis, float degrees, Space space = Space::Self);
  /// Rotates about a world axis through a world point, moving position and rotation.
  void RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
  /// Turns +z toward the target, with `worldUp` as the hint for +y.
  void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

  glm::vec3 TransformPoint(const glm::vec3& p) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
  glm::vec3 TransformDirection(const glm::vec3& d) const;
  glm::vec3 InverseTransformDirection(const glm::vec3& d) const;

  // --- hierarchy ---
  Transform* parent() const { return parent_; }
  /// Re-parents; with worldPositionStays the world pose is kept, otherwise the local one.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  /// Finds a descendant by name or by a path "A/B" of names, active or not.
  Transform* Find(const std::string& path) const;
  bool IsChildOf(const Transform* ancestor) const;
  Transform* root();

  /// Bumps whenever this transform or an ancestor moves; lets systems skip unchanged objects.
  uint64_t version() const;

 private:
  friend class World;
  void MarkDirty();
  GameObject* gameObject_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  mutable glm::mat4 world_{1.0f};
  mutable bool dirty_ = true;
  mutable uint64_t version_ = 1;
};

/// A rotation that turns +z toward `forward` with +y as close to `up` as possible.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));
/// Euler angles in degrees (z, then x, then y) to a rotation, and back.
glm::quat EulerToQuat(const glm::vec3& degrees);
glm::vec3 QuatToEuler(const glm::quat& q);

}  // namespace kf
