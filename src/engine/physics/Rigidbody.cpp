/*
 * Forwards body calls to a Bullet rigid body that may not exist yet. Without one, velocities are
 * held in pending fields and the pose comes from the transform, but forces and torques are
 * dropped. Pose moves are only recorded, with a flag for each.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/Physics.h"

namespace kf {
namespace {
btVector3 ToBt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
glm::vec3 ToGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
}  // namespace

// Defined here, where the Bullet types are complete, so that the unique_ptr members can delete
// them.
Rigidbody::Rigidbody() = default;
Rigidbody::~Rigidbody() = default;

void Rigidbody::OnEnable() { world().System<Physics>().Register(*this); }

void Rigidbody::OnDisable() {
  if (Physics* physics = world().FindSystem<Physics>()) physics->Unregister(*this);
}

glm::vec3 Rigidbody::velocity() const {
  return btBody_ ? ToGlm(btBody_->getLinearVelocity()) : pendingVelocity_;
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
  if (!btBody_) {
    pendingVelocity_ = v;
    return;
  }
  if (isKinematic) return;  // a kinematic body's speed comes from its moves
  btBody_->setLinearVelocity(ToBt(v));
  // Bullet does not move a sleeping body, so a new velocity needs a wake-up to show.
  btBody_->activate();
}

glm::vec3 Rigidbody::angularVelocity() const {
  return btBody_ ? ToGlm(btBody_->getAngularVelocity()) : pendingAngularVelocity_;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
  if (!btBody_) {
    pendingAngularVelocity_ = w;
    return;
  }
  if (isKinematic) return;
  btBody_->setAngularVelocity(ToBt(w));
  btBody_->activate();
}

glm::vec3 Rigidbody::position() const {
  return btBody_ ? ToGlm(btBody_->getWorldTransform().getOrigin()) : transform().position();
}

glm::quat Rigidbody::rotation() const {
  if (!btBody_) return transform().rotation();
  btQuaternion q = btBody_->getWorldTransform().getRotation();
  // glm's constructor takes w first.
  return glm::quat(q.w(), q.x(), q.y(), q.z());
}

void Rigidbody::MovePosition(const glm::vec3& p) {
  // A later call before the move is consumed replaces this target.
  movePosition_ = p;
  hasMove_ = true;
}

void Rigidbody::MoveRotation(const glm::quat& q) {
  moveRotation_ = glm::normalize(q);
  hasTurn_ = true;
}

void Rigidbody::AddForce(const glm::vec3& v, ForceMode mode) {
  if (!btBody_ || isKinematic) return;
  // The floor keeps a zero or negative mass from cancelling or reversing the push. Scaling by mass
  // undoes Bullet's division: acceleration 3 at mass 2 becomes force 6.
  const float m = std::max(mass, 1e-4f);
  switch (mode) {
    case ForceMode::Force: btBody_->applyCentralForce(ToBt(v)); break;
    case ForceMode::Acceleration: btBody_->applyCentralForce(ToBt(v * m)); break;
    case ForceMode::Impulse: btBody_->applyCentralImpulse(ToBt(v)); break;
    case ForceMode::VelocityChange: btBody_->applyCentralImpulse(ToBt(v * m)); break;
  }
  btBody_->activate();
}

void Rigidbody::AddTorque(const glm::vec3& v, ForceMode mode) {
  if (!btBody_ || isKinematic) return;
  const btVector3 torque = ToBt(v);
  switch (mode) {
    case ForceMode::Force: btBody_->applyTorque(torque); break;
    case ForceMode::Impulse: btBody_->applyTorqueImpulse(torque); break;
    // Mass-independent modes scale by the inertia, so every body turns alike.
    case ForceMode::Acceleration:
      // Inverting the inverse tensor gives the inertia itself.
      btBody_->applyTorque(btBody_->getInvInertiaTensorWorld().inverse() * torque);
      break;
    case ForceMode::VelocityChange:
      // The angular factor masks locked axes: (0, 1, 0) lets only the y part through.
      btBody_->setAngularVelocity(btBody_->getAngularVelocity() + torque * btBody_->getAngularFactor());
      break;
  }
  btBody_->activate();
}

bool Rigidbody::IsSleeping() const { return btBody_ && !btBody_->isActive(); }

void Rigidbody::WakeUp() {
  // Forcing also activates a kinematic body, which a plain activate() skips.
  if (btBody_) btBody_->activate(true);
}

}  // namespace kf
