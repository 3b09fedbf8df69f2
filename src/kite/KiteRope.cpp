#include "kite/KiteRope.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Log.h"
#include "engine/scene/MathUtil.h"

namespace kf {

void KiteRope::Start() {
  if (!kite || !player || !ropeWinder) {
    Log::Error("KiteRope: kite, player or ropeWinder is not assigned");
    return;
  }
  ropeSegments.assign(static_cast<size_t>(std::max(segments, 0)), Ref<GameObject>());
  for (int32_t i = 0; i < segments; ++i) {
    GameObject* segment = world().CreateObject("RopeSegment_" + std::to_string(i), &transform());
    // The rope's own segments lie on the layer ray casts skip, so the check along the rope sees
    // what crosses it and not the rope itself.
    segment->layer = Physics::kIgnoreRaycastLayer;
    segment->AddComponent<Rigidbody>()->isKinematic = true;
    auto* capsule = segment->AddComponent<CapsuleCollider>();
    capsule->radius = ropeWidth * 0.5f;
    capsule->height = segmentLength;
    ropeSegments[static_cast<size_t>(i)] = segment;
  }
}

void KiteRope::Update() {
  if (!player || !ropeWinder) return;
  const glm::vec3 from = ropeWinder->transform().position();
  const glm::vec3 to = player->transform().position();
  // A rope of one segment has no span to divide: it sits at the winder.
  const float span = segments > 1 ? static_cast<float>(segments - 1) : 1.0f;
  for (size_t i = 0; i < ropeSegments.size(); ++i)
    if (ropeSegments[i]) ropeSegments[i]->transform().SetPosition(Lerp(from, to, static_cast<float>(i) / span));

  const glm::vec3 toward = to - from;
  const float distance = glm::length(toward);
  if (distance < kSamePointDistance) return;
  RaycastHit hit;
  if (world().System<Physics>().CastRay(from, toward / distance, distance, hit))
    Log::Info(Str("Collision detected with: ", hit.gameObject->name));
}

}  // namespace kf
