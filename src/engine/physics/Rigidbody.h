#pragma once
// A body the physics world moves (dynamic) or that code moves (kinematic). Its solid colliders, on
// its object and on children without a nearer body, form one compound shape, except those on
// another layer than the body's object (see Physics.h). The fields are read before every fixed
// step, so switching kinematic or gravity at run time is a plain assignment.
#include <memory>
#include <vector>

#include "engine/scene/Component.h"

class btRigidBody;
class btCompoundShape;

namespace kf {

class Collider;
class Physics;

/// How AddForce treats its vector.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

/// Bits of Rigidbody::constraints (world axes).
enum RigidbodyConstraints : int {
  kFreezeNone = 0,
  kFreezePositionX = 1 << 1,
  kFreezePositionY = 1 << 2,
  kFreezePositionZ = 1 << 3,
  kFreezeRotationX = 1 << 4,
  kFreezeRotationY = 1 << 5,
  kFreezeRotationZ = 1 << 6,
  kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
  kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
};

class Rigidbody : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  float mass = 1.0f;
  /// Linear and angular slow-down per second (0 = none).
  float drag = 0.0f;
  float angularDrag = 0.05f;
  bool useGravity = true;
  /// Kinematic bodies follow their transform (or MovePosition) and push dynamic ones.
  bool isKinematic = false;
  /// No rotation from contacts or torques.
  bool freezeRotation = false;
  /// RigidbodyConstraints bits.
  int constraints = kFreezeNone;

  /// World velocity in units per second.
  glm::vec3 velocity() const;
  void SetVelocity(const glm::vec3& v);
  /// World angular velocity in radians per second.
  glm::vec3 angularVelocity() const;
  void SetAngularVelocity(const glm::vec3& w);
  /// Pose of the body as the physics world has it.
  glm::vec3 position() const;
  glm::quat rotation() const;

  /// Moves the body to `p` at the next fixed step (kinematic bodies push what they sweep into).
  void MovePosition(const glm::vec3& p);
  /// Turns the body to `q` at the next fixed step.
  void MoveRotation(const glm::quat& q);
  /// Applies a force (kept until the next step), an acceleration, an impulse or a velocity change.
  void AddForce(const glm::vec3& v, ForceMode mode = ForceMode::Force);
  /// The same for rotation, about the centre of the body.
  void AddTorque(const glm::vec3& v, ForceMode mode = ForceMode::Force);
  /// True while the physics world lets the resting body sleep.
  bool IsSleeping() const;
  void WakeUp();

  void OnEnable() final;
  void OnDisable() final;

 private:
  friend class Physics;
  // Bookkeeping of the physics system; see Physics.cpp.
  std::unique_ptr<btCompoundShape> btShape_;
  std::unique_ptr<btRigidBody> btBody_;
  std::vector<Collider*> members_;  // in the compound's child order
  bool direct_ = false;             // one collider at the body's origin: its shape is the body's
  uint32_t id_ = 0;  // registration number; 0 while not in the physics world
  bool membersDirty_ = true;
  bool membersMoved_ = false;
  bool inWorld_ = false;
  bool placedKinematic_ = false;
  int placedLayer_ = 0;
  bool boxStale_ = false;  // moved since its broadphase box was last computed
  float placedMass_ = 0, placedDrag_ = -1, placedAngularDrag_ = -1;
  bool placedGravity_ = true;
  int placedFactors_ = -1;
  bool hasMove_ = false, hasTurn_ = false;
  glm::vec3 movePosition_{0.0f};
  glm::quat moveRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 pendingVelocity_{0.0f}, pendingAngularVelocity_{0.0f};
  glm::vec3 stepVelocity_{0.0f};  // velocity before the last step, for contact reports
  uint64_t seenVersion_ = 0;
};

}  // namespace kf
