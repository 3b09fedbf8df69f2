/*
 * Turns an obstacle's local box into a convex x/z outline and a height range in world space, and
 * keeps the obstacle registered with the navigation system while it is enabled. The transformed
 * corners give the height range directly and the outline through the hull.
 */
#include "engine/navigation/NavObstacle.h"

#include <algorithm>

#include "engine/navigation/Navigation.h"

namespace kf {

namespace {

// Positive when the turn goes from +x toward +z: o (0,0), a (1,0), b (0,1) gives 1.
float Cross(const glm::vec3& o, const glm::vec3& a, const glm::vec3& b) {
  return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
}

// Andrew's monotone chain on the x/z plane. A box tilted about x or z casts a hexagon, so the
// eight corners go in, not just the bottom four.
std::vector<glm::vec3> ConvexHullXZ(std::vector<glm::vec3> points) {
  std::sort(points.begin(), points.end(),
            [](const glm::vec3& a, const glm::vec3& b) { return a.x < b.x || (a.x == b.x && a.z < b.z); });
  std::vector<glm::vec3> hull(points.size() * 2);
  size_t k = 0;
  // Collinear and repeated points are popped too, so an upright box, whose ground corners arrive
  // twice, leaves four.
  for (const glm::vec3& p : points) {
    while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p) <= 0) --k;
    hull[k++] = p;
  }
  for (size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
    hull[k++] = points[i];
  }
  // The upper chain ends on the start point again, so that copy is dropped.
  hull.resize(k > 1 ? k - 1 : k);
  return hull;
}

}  // namespace

void NavObstacle::WorldFootprint(std::vector<glm::vec3>& outline, float& minY, float& maxY) const {
  const glm::mat4& toWorld = transform().localToWorldMatrix();
  const glm::vec3 h = size * 0.5f;
  std::vector<glm::vec3> corners;
  corners.reserve(8);
  for (int i = 0; i < 8; ++i) {
    // Bits 0, 1 and 2 of i pick the side on x, y and z: i = 5 gives +x, -y, +z.
    const glm::vec3 local = center + glm::vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
    corners.push_back(glm::vec3(toWorld * glm::vec4(local, 1.0f)));
  }
  minY = maxY = corners[0].y;
  for (const glm::vec3& c : corners) {
    minY = std::min(minY, c.y);
    maxY = std::max(maxY, c.y);
  }
  outline = ConvexHullXZ(corners);
}

void NavObstacle::OnEnable() { world().System<Navigation>().Register(this); }

void NavObstacle::OnDisable() {
  if (auto* nav = world().FindSystem<Navigation>()) nav->Unregister(this);
}

}  // namespace kf
