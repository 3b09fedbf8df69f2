/*
 * OnEnable builds one trigger segment per entry in points, and Update stretches each from its
 * point to mainPoint.
 */
#include "opponents/CaughtKiteRope.h"

#include <string>

#include "kite/RopeSegments.h"

namespace kf {

void CaughtKiteRope::OnEnable() {
  // Each activation lays a fresh set; the holders of an earlier one go with it.
  for (const Ref<GameObject>& ring : ringObjects)
    if (ring) world().Destroy(ring.get());
  // The count is fixed at activation, so a point added later gets no segment until the next one.
  ringObjects.assign(points.size(), Ref<GameObject>());
  const rope::SegmentStyle style{"Untagged", 0, radius, cubeMesh, lineMat, rope::SegmentStyle::Collision::Trigger};
  for (size_t i = 0; i < points.size(); ++i)
    ringObjects[i] = rope::CreateSegment(world(), "CaughtKiteRope #" + std::to_string(i), transform(), style);
}

void CaughtKiteRope::Update() {
  // Without a common end the segments stay as last laid.
  if (!mainPoint) return;
  const glm::vec3 end = mainPoint->transform().position();
  for (size_t i = 0; i < ringObjects.size() && i < points.size(); ++i)
    if (ringObjects[i] && points[i]) rope::LaySegment(ringObjects[i]->transform(), points[i]->transform().position(), end);
}

}  // namespace kf
