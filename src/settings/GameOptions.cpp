/*
 * Reads and writes two options straight through the settings store, without a cache of its own. A
 * stored value other than 0 or 1 falls back to the option's default.
 */
#include "settings/GameOptions.h"

#include "engine/scene/Log.h"
#include "engine/scene/World.h"
#include "engine/storage/SettingsStore.h"
#include "settings/GraphicsQualityApplier.h"

namespace kf {
namespace {
/// A stored flag: 0 or 1; anything else (a hand-edited store) is logged and read as `fallback`.
int StoredFlag(const char* key, int fallback) {
  if (!SettingsStore::HasKey(key)) return fallback;
  const int stored = SettingsStore::GetInt(key, fallback);
  if (stored == 0 || stored == 1) return stored;
  Log::Warning(Str("GameOptions: the stored ", key, " is ", stored, ", not 0 or 1; ", fallback, " is used"));
  return fallback;
}
}  // namespace

bool GameOptions::CutByHolding() { return StoredFlag(kCutByHoldingKey, 0) == 1; }

void GameOptions::SetCutByHolding(bool on) { SettingsStore::SetInt(kCutByHoldingKey, on ? 1 : 0); }

GraphicsQuality GameOptions::Quality() {
  return StoredFlag(kGraphicsQualityKey, static_cast<int>(GraphicsQuality::High)) == 0 ? GraphicsQuality::Low
                                                                                       : GraphicsQuality::High;
}

void GameOptions::SetQuality(GraphicsQuality quality) {
  // Stored before the appliers run, because Apply reads the quality back through Quality. With no
  // current world only the store changes, and an applier in a later scene picks the value up in
  // its Start.
  SettingsStore::SetInt(kGraphicsQualityKey, static_cast<int>(quality));
  if (World* world = World::Current())
    for (GraphicsQualityApplier* applier : world->FindObjectsOfType<GraphicsQualityApplier>(true)) applier->Apply();
}

}  // namespace kf
