#pragma once
// Owner of the one profile record for the whole process; lives in the first scene and survives loads.
#include "core/PlayerData.h"
#include "engine/scene/Component.h"

namespace kf {

class PlayerDataManager : public Component {
 public:
  /// The manager that registered first; stays registered for the life of the process.
  static Ref<PlayerDataManager> _instance;
  /// The one profile record; created once by the first manager start, never replaced.
  static PlayerData* playerData;

  static PlayerDataManager* Instance() { return _instance.get(); }
  /// Writes the whole record to the save file (atomically; a failure is logged, memory unchanged).
  static void SaveData();
  /// Reads the save file into the record, overwriting the fields present in the file.
  static void LoadData();
  /// Makes sure the record exists (created with defaults and loaded from the file the first time).
  static PlayerData& Record();
  /// Forgets the record and the registration, as a fresh process would start (tests).
  static void Forget();

  void Start() override;
};

}  // namespace kf
