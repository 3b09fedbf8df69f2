/*
 * Builds the holder and box of a line segment and stretches it between two points. Laying changes
 * only the holder's position, y scale and rotation; the box follows as its child. The layer setup
 * limits what the finished lines can touch.
 */
#include "kite/RopeSegments.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/scene/MathUtil.h"

namespace kf::rope {
namespace {
// The holder's look rotation turns +z toward the far end; a quarter turn about its own x axis then
// brings +y onto that line, the axis the box stands on.
const glm::quat kStandUp = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
}  // namespace

void KeepLinesApart(Physics& physics) {
  // The loop also visits the lines' own layers, so lines of one kind do not meet each other. The
  // pair of both line layers is set from either side with the same answer.
  for (int layer = 0; layer < Physics::kLayerCount; ++layer) {
    physics.SetLayersCollide(kPlayerLineLayer, layer, layer == kEnemyLineLayer);
    physics.SetLayersCollide(kEnemyLineLayer, layer, layer == kPlayerLineLayer);
  }
}

GameObject* CreateSegment(World& world, const std::string& name, Transform& parent, const SegmentStyle& style) {
  GameObject* holder = world.CreateObject(name, &parent);
  holder->tag = style.tag;
  holder->layer = style.layer;
  GameObject* box = AddMeshObject(world, name + " box", style.mesh, style.material, &holder->transform());
  box->tag = style.tag;
  box->layer = style.layer;
  box->transform().SetLocalPosition(glm::vec3(0, 1, 0));
  box->transform().SetLocalScale(glm::vec3(style.radius, 1.0f, style.radius));
  auto* renderer = box->GetComponent<MeshRenderer>();
  renderer->castShadows = false;
  renderer->receiveShadows = false;
  if (style.collision != SegmentStyle::Collision::None)
    box->AddComponent<BoxCollider>()->isTrigger = style.collision == SegmentStyle::Collision::Trigger;
  return holder;
}

void LaySegment(Transform& holder, const glm::vec3& anchor, const glm::vec3& farEnd) {
  const glm::vec3 along = farEnd - anchor;
  const float length = glm::length(along);
  const glm::vec3 scale = holder.localScale();
  // The box centre lies one scaled unit along the holder's y axis. For an anchor at height 10 and
  // a far end at 0, the holder sits at 15 with scale 10, so the box is centred at 5 and spans 10
  // to 0.
  holder.SetPosition(1.5f * anchor - 0.5f * farEnd);
  holder.SetLocalScale(glm::vec3(scale.x, std::max(length, kMinSegmentLength), scale.z));
  if (length >= kMinSegmentLength) holder.SetRotation(LookRotation(along) * kStandUp);
}

}  // namespace kf::rope
