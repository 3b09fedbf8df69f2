/*
 * Keeps one target per key in a list searched in order; setting a known key overwrites its slot,
 * so keys stay unique.
 */
#include "engine/scene/InstanceRef.h"

namespace kf {

Object* InstanceTable::Get(const void* key) const {
  for (const auto& [slotKey, target] : slots_)
    if (slotKey == key) return target.get();
  return nullptr;
}

void InstanceTable::Set(const void* key, Object* target) {
  for (auto& [slotKey, slotTarget] : slots_) {
    if (slotKey == key) {
      slotTarget = target;
      return;
    }
  }
  slots_.emplace_back(key, target);
}

}  // namespace kf
