#pragma once
// Showing and hiding the scene objects the farm's places list (lock and unlock sets, stock
// displays), skipping entries the scene left empty.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

namespace kf::scene_objects {

inline void Show(const Ref<GameObject>& object, bool shown) {
  if (GameObject* o = object.get()) o->SetActive(shown);
}

inline void Show(const std::vector<Ref<GameObject>>& objects, bool shown) {
  for (const Ref<GameObject>& object : objects) Show(object, shown);
}

inline bool Shown(const Ref<GameObject>& object) { return object && object->activeSelf(); }

/// A stock shown one object per unit: the first `count` objects shown, the rest hidden.
inline void ShowFirst(const std::vector<Ref<GameObject>>& objects, int count) {
  const int shown = std::clamp(count, 0, static_cast<int>(objects.size()));
  for (size_t i = 0; i < objects.size(); ++i) Show(objects[i], static_cast<int>(i) < shown);
}

/// A counter's sum that stops at the largest integer instead of wrapping negative.
inline int SaturatingAdd(int value, int added) {
  return static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(value) + added, INT_MIN, INT_MAX));
}

}  // namespace kf::scene_objects
