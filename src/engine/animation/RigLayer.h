#pragma once
// Rig layers: named poses laid over an object's animation with a weight, switched on and off as a
// whole (a character's arms holding the kite line, dropped while it runs).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Component.h"

namespace kf {

/// Bends the current pose of `root`'s children toward the layer's pose by `weight` (0..1].
using RigPoseFunction = std::function<void(GameObject& root, float weight)>;

struct RigLayer {
  std::string name;
  RigPoseFunction pose;
  float weight = 1.0f;
  bool active = true;

  /// The weight the layer applies with: 0 when switched off, else its weight clamped to 0..1.
  float effectiveWeight() const;

  /// A layer that turns a child (by name or path) toward a local rotation, by the layer's weight.
  static RigLayer HoldRotation(const std::string& name, const std::string& child, glm::quat rotation);
};

/// The rig of an object: its layers apply in order every frame, after the animators have posed.
class RigBuilder : public Component {
 public:
  std::vector<RigLayer> layers;

  /// The layer with this name, or nullptr.
  RigLayer* Layer(const std::string& name);
  /// Switches the layer at `index` on or off; an index out of range logs and does nothing.
  void SetLayerActive(size_t index, bool active);
  /// Applies every layer with a weight above 0 (the animation system calls this each frame).
  void Apply();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

}  // namespace kf
