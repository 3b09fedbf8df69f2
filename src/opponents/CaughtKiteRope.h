#pragma once
// The line of a kite the player's kite has caught: one thin box from each point to a common end,
// re-laid every frame, each with a trigger so it can be touched but pushes nothing.
#include <vector>

#include "engine/graphics/Graphics.h"
#include "engine/scene/Component.h"

namespace kf {

class CaughtKiteRope : public Component {
 public:
  /// The material of every segment.
  MaterialPtr lineMat;
  /// Width and depth of every segment.
  float radius = 0.05f;
  /// The common end of all segments.
  Ref<GameObject> mainPoint;
  /// The other end of each segment.
  std::vector<Ref<GameObject>> points;
  /// The unit box every segment is drawn with.
  MeshPtr cubeMesh;
  /// One holder per segment, built when the rope becomes active.
  std::vector<Ref<GameObject>> ringObjects;

  void OnEnable() override;
  void Update() override;
};

}  // namespace kf
