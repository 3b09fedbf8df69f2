#include "kite/EnemyRope.h"

#include "engine/animation/Animator.h"
#include "engine/scene/Log.h"
#include "kite/RopeSegments.h"

namespace kf {

void EnemyRope::Start() {
  OldKitePoint = points.empty() ? Ref<GameObject>() : points.front();
  ringObjects.assign(points.size(), Ref<GameObject>());
  if (!mainPoint) Log::Error(Str("EnemyRope on ", gameObject().name, ": mainPoint is not assigned, the line is not laid"));
  const rope::SegmentStyle style{"Enemy", rope::kEnemyLineLayer, radius, cubeMesh, lineMat,
                                 rope::SegmentStyle::Collision::Solid};
  for (index = 0; index < static_cast<int32_t>(points.size()); ++index)
    ringObjects[static_cast<size_t>(index)] =
        rope::CreateSegment(world(), "Enemy ring #" + std::to_string(index), transform(), style);
  Update();
}

void EnemyRope::Update() { LayLine(); }

// The pilot turns the kite in its own physics step, before this one (it is added to the kite
// first); the segments, the kite's children, turned with it about the kite and are laid back onto
// the hand before the step's contacts are taken.
void EnemyRope::FixedUpdate() { LayLine(); }

void EnemyRope::LayLine() {
  if (!mainPoint) return;
  const glm::vec3 hand = mainPoint->transform().position();
  for (index = 0; index < static_cast<int32_t>(ringObjects.size()); ++index) {
    const size_t i = static_cast<size_t>(index);
    if (!ringObjects[i] || !points[i]) continue;
    rope::LaySegment(ringObjects[i]->transform(), points[i]->transform().position(), hand);
  }
}

void EnemyRope::reFlyKite() {
  if (!OldKitePoint) {
    Log::Error(Str("EnemyRope on ", gameObject().name, ": no first anchor point to relaunch from"));
    return;
  }
  transform().SetPosition(OldKitePoint->transform().position());
}

void EnemyRope::KiteIsCut() {
  if (auto* animator = GetComponent<Animator>()) animator->SetEnabled(false);
}

}  // namespace kf
