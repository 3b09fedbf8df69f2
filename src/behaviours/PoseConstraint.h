#pragma once
// Keeps an object on another's pose: its world position and rotation, and its local or world scale.
#include "engine/scene/Component.h"

namespace kf {

enum class ScaleMode { LocalScale = 0, HierarchyScale = 1 };

class PoseConstraint : public Component {
 public:
  float m_version = 1.102f;
  Ref<GameObject> m_target;
  /// The target's local scale, or its world scale (HierarchyScale), becomes this object's local scale.
  ScaleMode scaleMode = ScaleMode::LocalScale;
  /// Its own placement, taken at start-up.
  Transform* m_self = nullptr;

  void Start() override;
  void Update() override;
};

}  // namespace kf
