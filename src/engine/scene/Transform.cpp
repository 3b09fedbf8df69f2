/*
 * Stores a local pose per node and derives world values by walking up the parent chain, caching
 * only the world matrix. A pose change ends in MarkDirty, which invalidates the matrices of the
 * whole subtree; the next read rebuilds them. World setters convert their argument into the
 * parent's space and go through the local setters, so they share that path.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/GameObject.h"

namespace kf {
namespace {
// Shared by all transforms, so a new stamp is higher than those given before and the maximum over
// a parent chain rises whenever one of its members moves.
uint64_t g_versionCounter = 1;

glm::vec3 SafeNormalize(const glm::vec3& v, const glm::vec3& fallback) {
  float len = glm::length(v);
  return len > 1e-6f ? v / len : fallback;
}
}  // namespace

glm::quat LookRotation(const glm::vec3& forwardIn, const glm::vec3& upIn) {
  glm::vec3 forward = SafeNormalize(forwardIn, glm::vec3(0, 0, 1));
  glm::vec3 up = SafeNormalize(upIn, glm::vec3(0, 1, 0));
  // Up cross forward gives right in these axes: (0,1,0) x (0,0,1) = (1,0,0).
  glm::vec3 right = glm::cross(up, forward);
  if (glm::length(right) < 1e-6f) {
    // Up parallel to forward: pick any perpendicular right axis.
    right = glm::cross(std::abs(forward.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0), forward);
  }
  right = glm::normalize(right);
  glm::vec3 trueUp = glm::cross(forward, right);
  glm::mat3 basis(right, trueUp, forward);
  return glm::normalize(glm::quat_cast(basis));
}

glm::quat EulerToQuat(const glm::vec3& degrees) {
  glm::vec3 r = glm::radians(degrees);
  glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  // The rightmost factor acts first. QuatToEuler takes apart exactly this order, so the two must
  // change together.
  return qy * qx * qz;
}

glm::vec3 QuatToEuler(const glm::quat& qIn) {
  glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
  // m = Ry * Rx * Rz; m[col][row].
  float sx = -m[2][1];
  // Rounding can push the element slightly past 1, where asin would return NaN.
  sx = std::clamp(sx, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // From a pitch of about 89.2 degrees, y and z turn about nearly the same axis and cannot be
    // told apart, so the whole turn goes to y.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  auto wrap = [](float deg) {
    // fmod keeps the sign, so -90 needs the added turn to become 270.
    float w = std::fmod(deg, 360.0f);
    return w < 0 ? w + 360.0f : w;
  };
  return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

void Transform::MarkDirty() {
  dirty_ = true;
  version_ = ++g_versionCounter;
  // Visits the whole subtree on each call, so moving a node costs time in proportion to its
  // descendants.
  for (Transform* child : children_) child->MarkDirty();
}

uint64_t Transform::version() const {
  return parent_ ? std::max(version_, parent_->version()) : version_;
}

void Transform::SetLocalPosition(const glm::vec3& p) {
  localPosition_ = p;
  MarkDirty();
}
void Transform::SetLocalRotation(const glm::quat& q) {
  // Normalising on each write keeps a long series of small rotations from drifting off unit
  // length.
  localRotation_ = glm::normalize(q);
  MarkDirty();
}
void Transform::SetLocalScale(const glm::vec3& s) {
  localScale_ = s;
  MarkDirty();
}
glm::vec3 Transform::localEulerAngles() const { return QuatToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(EulerToQuat(degrees)); }

const glm::mat4& Transform::localToWorldMatrix() const {
  if (dirty_) {
    // Read from right to left: scale first, then rotation, then translation, so the object's scale
    // does not stretch its own position.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1.0f), localScale_);
    world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    dirty_ = false;
  }
  return world_;
}
glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

glm::vec3 Transform::position() const { return glm::vec3(localToWorldMatrix()[3]); }
void Transform::SetPosition(const glm::vec3& p) {
  // Under an unrotated, unscaled parent at x = 5, a world x of 7 is stored as a local x of 2.
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}
glm::quat Transform::rotation() const {
  // Combines quaternions instead of reading the matrix, so scale in the chain cannot distort the
  // result.
  return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
}
void Transform::SetRotation(const glm::quat& q) {
  SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}
glm::vec3 Transform::eulerAngles() const { return QuatToEuler(rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }
glm::vec3 Transform::lossyScale() const {
  return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

void Transform::Translate(const glm::vec3& delta, Space space) {
  // TransformDirection leaves out scale, so a Self delta is a world distance along the object's
  // own axes.
  SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space space) {
  glm::quat q = EulerToQuat(eulerDegrees);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (space == Space::Self)
    SetLocalRotation(localRotation_ * q);
  else
    SetRotation(q * rotation());
}

void Transform::Rotate(const glm::vec3& axis, float degrees, Space space) {
  glm::quat q = glm::angleAxis(glm::radians(degrees), SafeNormalize(axis, glm::vec3(0, 1, 0)));
  if (space == Space::Self)
    SetLocalRotation(localRotation_ * q);
  else
    SetRotation(q * rotation());
}

void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
  glm::quat q = glm::angleAxis(glm::radians(degrees), SafeNormalize(axis, glm::vec3(0, 1, 0)));
  glm::vec3 offset = position() - point;
  // Swings the offset about the pivot: 90 degrees about +y takes an offset of (1,0,0) to (0,0,-1).
  SetPosition(point + q * offset);
  SetRotation(q * rotation());
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
  glm::vec3 dir = target - position();
  // A target at the object's own position gives no direction, so the rotation stays as it is.
  if (glm::length(dir) < 1e-6f) return;
  SetRotation(LookRotation(dir, worldUp));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
  return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return rotation() * d; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const {
  return glm::inverse(rotation()) * d;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_ || newParent == this) return;
  if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
  // The world pose must be read before the links change, because these getters walk through
  // parent_.
  glm::vec3 pos = position();
  glm::quat rot = rotation();
  glm::vec3 scale = lossyScale();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(pos) : pos;
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * rot) : rot;
    glm::vec3 parentScale = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
    // The floor prevents a division by zero and the sign restores mirroring: world scale 2 under a
    // parent scale of -4 gives -0.5. A parent axis of 0 gives 0.
    localScale_ = scale / glm::max(glm::abs(parentScale), glm::vec3(1e-6f)) * glm::sign(parentScale);
  }
  MarkDirty();
  // Comes last, when both the links and the new pose are in place.
  gameObject_->OnParentChanged();
}

Transform* Transform::GetChild(int index) const {
  return index >= 0 && index < childCount() ? children_[static_cast<size_t>(index)] : nullptr;
}

Transform* Transform::Find(const std::string& path) const {
  size_t slash = path.find('/');
  std::string head = path.substr(0, slash);
  for (Transform* child : children_) {
    // Each part of the path is compared with direct children only; a failed branch does not end
    // the search, so a later sibling of the same name can still match.
    if (child->gameObject().name != head) continue;
    if (slash == std::string::npos) return child;
    if (Transform* found = child->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  // Starts at this transform, so it counts as a child of itself; a null ancestor gives false.
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

}  // namespace kf
