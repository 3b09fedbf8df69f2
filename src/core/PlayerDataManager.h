#pragma once
// Owner of the one profile record of the running game; lives in the first scene and survives loads.
// The record belongs to the engine, so a fresh engine starts as a fresh process would.
#include "core/PlayerData.h"
#include "engine/scene/Component.h"
#include "engine/scene/InstanceRef.h"

namespace kf {

class PlayerDataManager : public Component {
 public:
  /// Reads as the current engine's record once it exists, empty before.
  class CurrentRecord {
   public:
    PlayerData* get() const;
    operator PlayerData*() const { return get(); }
    PlayerData* operator->() const { return get(); }
    PlayerData& operator*() const { return *get(); }
  };

  /// The manager that registered first; stays registered while it lives.
  static InstanceRef<PlayerDataManager> _instance;
  /// The one profile record; created once by the first manager start, never replaced.
  static CurrentRecord playerData;

  static PlayerDataManager* Instance() { return _instance.get(); }
  /// Writes the whole record to the save file (atomically; a failure is logged, memory unchanged).
  static void SaveData();
  /// How many saves were asked for since the engine started (what one action costs in writes).
  static long saveCount();
  /// Reads the save file into the record, overwriting the fields present in the file.
  static void LoadData();
  /// Makes sure the record exists (created with defaults and loaded from the file the first time).
  static PlayerData& Record();
  /// Forgets the record and the registration, as a fresh process would start.
  static void Forget();

  void Start() override;
};

}  // namespace kf
