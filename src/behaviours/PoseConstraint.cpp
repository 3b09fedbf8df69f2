/*
 * Copies the target's pose every frame, once Start has stored this object's own transform.
 */
#include "behaviours/PoseConstraint.h"

namespace kf {

void PoseConstraint::Start() { m_self = &transform(); }

void PoseConstraint::Update() {
  if (!m_target || !m_self) return;
  const Transform& target = m_target->transform();
  m_self->SetPosition(target.position());
  m_self->SetRotation(target.rotation());
  // For a target scaled 2 under a parent scaled 3, LocalScale writes 2 and HierarchyScale writes
  // 6.
  m_self->SetLocalScale(scaleMode == ScaleMode::LocalScale ? target.localScale() : target.lossyScale());
}

}  // namespace kf
