/*
 * Appends a component's ground as world-space triangles, from its mesh or, without indices, from
 * the top of its box, and keeps the component registered with the navigation system while it is
 * enabled. Bad index data is logged and left out, so the output stays in whole triangles.
 */
#include "engine/navigation/NavWalkable.h"

#include "engine/scene/Log.h"
#include "engine/navigation/Navigation.h"

namespace kf {

void NavWalkable::AppendWorldTriangles(std::vector<glm::vec3>& out) const {
  const glm::mat4& toWorld = transform().localToWorldMatrix();
  auto world = [&](const glm::vec3& p) { return glm::vec3(toWorld * glm::vec4(p, 1.0f)); };
  if (triangles.empty()) {
    const glm::vec3 h = size * 0.5f;
    const float top = center.y + h.y;
    const glm::vec3 a = world({center.x - h.x, top, center.z - h.z});
    const glm::vec3 b = world({center.x + h.x, top, center.z - h.z});
    const glm::vec3 c = world({center.x + h.x, top, center.z + h.z});
    const glm::vec3 d = world({center.x - h.x, top, center.z + h.z});
    // Wound so the face normal points up (Recast takes walkability from the normal).
    out.insert(out.end(), {a, c, b, a, d, c});
    return;
  }
  // With 7 indices the grouping is in doubt, so nothing of the mesh is appended.
  if (triangles.size() % 3 != 0) {
    Log::Warning(Str("walkable '", gameObject().name, "': triangle index count is not a multiple of 3"));
    return;
  }
  const int count = static_cast<int>(vertices.size());
  for (size_t i = 0; i < triangles.size(); i += 3) {
    const int i0 = triangles[i], i1 = triangles[i + 1], i2 = triangles[i + 2];
    // Only the triangle with the bad index is dropped; the rest still go in.
    if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= count || i1 >= count || i2 >= count) {
      Log::Warning(Str("walkable '", gameObject().name, "': triangle ", i / 3, " has an index out of range"));
      continue;
    }
    // The index order is kept, so a triangle wound the other way faces down and does not count as
    // walkable.
    out.insert(out.end(), {world(vertices[static_cast<size_t>(i0)]), world(vertices[static_cast<size_t>(i1)]),
                           world(vertices[static_cast<size_t>(i2)])});
  }
}

void NavWalkable::OnEnable() { world().System<Navigation>().Register(this); }

void NavWalkable::OnDisable() {
  if (auto* nav = world().FindSystem<Navigation>()) nav->Unregister(this);
}

}  // namespace kf
