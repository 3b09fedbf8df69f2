#pragma once
// Kite lines drawn as thin boxes. Each anchor point on a kite gets a holder object with a unit box
// as its child at local (0, 1, 0); every frame the holder is laid so that the box runs exactly from
// the anchor to the line's far end. The player's line and the opponents' lines are built this one
// way; they differ only in tags, layers, materials and which boxes carry a collider.
#include <string>

#include <glm/glm.hpp>

#include "engine/graphics/Graphics.h"
#include "engine/physics/Physics.h"

namespace kf::rope {

/// The player's line lies on the layer ray casts skip; the opponents' lines on a layer of their own.
constexpr int kPlayerLineLayer = Physics::kIgnoreRaycastLayer;
constexpr int kEnemyLineLayer = 9;

/// Lets the two line layers meet each other and nothing else: a line sweeping through houses,
/// characters, zones and kite bodies makes no pairs and pushes nothing, and the fight's contact is
/// the only one the lines report.
void KeepLinesApart(Physics& physics);

/// How one segment looks and what it is.
struct SegmentStyle {
  std::string tag = "Untagged";
  int layer = 0;
  /// Width and depth of the box, world units.
  float radius = 0.02f;
  MeshPtr mesh;
  MaterialPtr material;
  /// The box gets a box collider: a trigger, a solid one, or none.
  enum class Collision { None, Solid, Trigger } collision = Collision::None;
};

/// Creates the holder `name` under `parent` with its box as its only child, both tagged and
/// layered by `style`; the box casts and receives no shadows. Returns the holder.
GameObject* CreateSegment(World& world, const std::string& name, Transform& parent, const SegmentStyle& style);

/// Lays `holder` so that its box spans from `anchor` to `farEnd`: placed at 1.5 × anchor − 0.5 × farEnd,
/// its local y scale the distance, turned so its local y axis points from the anchor to the far
/// end. When the two points (nearly) coincide the holder keeps its turn and the box shrinks to a
/// sliver, so a kite sitting on its line's far end never turns anything into NaN.
void LaySegment(Transform& holder, const glm::vec3& anchor, const glm::vec3& farEnd);

/// The shortest length a segment is laid at: a box of no length has no shape to collide with.
constexpr float kMinSegmentLength = 1e-3f;

}  // namespace kf::rope
