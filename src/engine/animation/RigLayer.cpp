/*
 * Lays rig poses over whatever rotations an object's children already have. A builder stays
 * registered with AnimationSystem from enable until disable or destroy. Apply runs the layers in
 * vector order, so a later layer bends the result of the earlier ones.
 */
#include "engine/animation/RigLayer.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/scene/Log.h"

namespace kf {

float RigLayer::effectiveWeight() const { return active ? std::clamp(weight, 0.0f, 1.0f) : 0.0f; }

RigLayer RigLayer::HoldRotation(const std::string& name, const std::string& child, glm::quat rotation) {
  RigLayer layer;
  layer.name = name;
  auto reported = std::make_shared<bool>(false);
  // Captured by value because the function outlives this call; copies of the layer share the one
  // flag, so a missing child is logged once between them.
  layer.pose = [=](GameObject& root, float weight) {
    Transform* target = root.transform().Find(child);
    if (!target) {
      if (!*reported) Log::Warning(Str("rig layer \"", name, "\": no child \"", child, "\" under \"", root.name, "\""));
      *reported = true;
      return;
    }
    // Blends from the child's present rotation: weight 0.25 turns it a quarter of the way, 1 all
    // the way.
    target->SetLocalRotation(glm::slerp(target->localRotation(), rotation, weight));
  };
  return layer;
}

RigLayer* RigBuilder::Layer(const std::string& name) {
  for (RigLayer& layer : layers)
    if (layer.name == name) return &layer;
  return nullptr;
}

void RigBuilder::SetLayerActive(size_t index, bool active) {
  if (index >= layers.size()) {
    Log::Warning(Str("rig on \"", gameObject().name, "\" has no layer ", index));
    return;
  }
  layers[index].active = active;
}

void RigBuilder::Apply() {
  for (const RigLayer& layer : layers) {
    const float weight = layer.effectiveWeight();
    if (weight > 0.0f && layer.pose) layer.pose(gameObject(), weight);
  }
}

void RigBuilder::OnEnable() { world().System<AnimationSystem>().Add(this); }
void RigBuilder::OnDisable() {
  if (auto* system = world().FindSystem<AnimationSystem>()) system->Remove(this);
}
void RigBuilder::OnDestroy() { OnDisable(); }

}  // namespace kf
