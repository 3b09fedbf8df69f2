/*
 * Keeps the profile record in a service of the current engine, so the playerData handle stores
 * nothing itself and looks the record up on each use. Record() is where the record is created, on
 * first need, and filled from the save file; Start() and LoadData() go through it. Reading
 * playerData or saveCount() creates nothing and gives null or 0 instead, which is why SaveData()
 * needs an earlier Record().
 */
#include "core/PlayerDataManager.h"

#include <memory>

#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"
#include "engine/scene/World.h"

namespace kf {
namespace {
/// The engine's profile record, a game service in the engine's table.
struct ProfileRecord {
  std::unique_ptr<PlayerData> data;
  long saves = 0;
};
std::unique_ptr<PlayerData>& Owned() { return Engine::CurrentService<ProfileRecord>().data; }
}  // namespace

InstanceRef<PlayerDataManager> PlayerDataManager::_instance;
PlayerDataManager::CurrentRecord PlayerDataManager::playerData;

PlayerData* PlayerDataManager::CurrentRecord::get() const {
  Engine* engine = Engine::Current();
  ProfileRecord* record = engine ? engine->FindService<ProfileRecord>() : nullptr;
  return record ? record->data.get() : nullptr;
}

void PlayerDataManager::Start() {
  KeepFirstInstance(*this, _instance);
  Record();
}

PlayerData& PlayerDataManager::Record() {
  std::unique_ptr<PlayerData>& owned = Owned();
  if (!owned) {
    // Stored first, then loaded: a reader during the load already sees the record.
    owned = std::make_unique<PlayerData>();
    owned->Load();
  }
  return *owned;
}

void PlayerDataManager::SaveData() {
  if (!playerData) {
    Log::Error("save requested before the profile record exists; nothing written");
    return;
  }
  // Counted before the write, so a save that fails on disk still counts.
  ++Engine::CurrentService<ProfileRecord>().saves;
  playerData->Save();
}

long PlayerDataManager::saveCount() {
  Engine* engine = Engine::Current();
  ProfileRecord* record = engine ? engine->FindService<ProfileRecord>() : nullptr;
  return record ? record->saves : 0;
}

void PlayerDataManager::LoadData() { Record().Load(); }

// Drops the record without saving it; the next Record() builds a new one from the file.
void PlayerDataManager::Forget() {
  _instance.reset();
  Owned().reset();
}

}  // namespace kf
