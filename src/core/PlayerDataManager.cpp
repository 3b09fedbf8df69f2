#include "core/PlayerDataManager.h"

#include <memory>

#include "engine/scene/Log.h"
#include "engine/scene/World.h"

namespace kf {
namespace {
std::unique_ptr<PlayerData>& Owned() {
  static std::unique_ptr<PlayerData> record;
  return record;
}
}  // namespace

Ref<PlayerDataManager> PlayerDataManager::_instance;
PlayerData* PlayerDataManager::playerData = nullptr;

void PlayerDataManager::Start() {
  if (!_instance) {
    _instance = this;
    world().DontDestroyOnLoad(&gameObject());
  } else {
    world().Destroy(&gameObject());
  }
  Record();
}

PlayerData& PlayerDataManager::Record() {
  if (!playerData) {
    // Stored first, then loaded: a reader during the load already sees the record.
    Owned() = std::make_unique<PlayerData>();
    playerData = Owned().get();
    playerData->Load();
  }
  return *playerData;
}

void PlayerDataManager::SaveData() {
  if (!playerData) {
    Log::Error("save requested before the profile record exists; nothing written");
    return;
  }
  playerData->Save();
}

void PlayerDataManager::LoadData() { Record().Load(); }

void PlayerDataManager::Forget() {
  _instance.reset();
  playerData = nullptr;
  Owned().reset();
}

}  // namespace kf
