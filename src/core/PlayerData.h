#pragma once
// The player's profile: every field that carries progress and preferences between runs.
// Saved as one compact JSON object, keys = field names in declaration order.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace kf {

class PlayerData {
 public:
  int Login = 0;
  int showLevelsMenu = 0;
  int UnlockedLevel = 0;
  int Gems = 0;
  int RateUsTurn = 0;
  int RateUs = 0;
  int SidePanel = 0;
  int Spin = 0;
  int GameMode = 0;
  int SelectedLevel = 0;
  int PlayerAvatar = 0;
  int Score = 0;
  int SelectedPet = 0;
  int FailedTimes = 0;
  int Vibration = 0;
  int KiteSound = 0;
  int KiteTexture = 0;
  int ThreadTexture = 0;
  int TotalKiteCut = 0;
  int TwintyMinRewardCollected = 0;
  int FifteenMinRewardCollected = 0;
  int SpinWheelCollected = 0;
  int TotalCutTreesInForest = 0;
  int TotalKitesMaking = 0;
  int LogDeliveryCapacty = 0;
  int LogsStorageCapacty = 0;
  int KiteFactoryIncom = 0;
  int UnlockedManagers = 0;
  int KiteFactoryUpgrades = 0;
  int TractorUpgrade = 0;
  int CombineUpgrade = 0;
  int LogsGenrated = 0;
  int F1UpgradeTurn = 0;
  int availableHay = 0;
  int UnlockedFactories = 0;
  int HarvestingVehicleSpeed = 0;
  int AvailableKitesForSale = 0;
  int availableWoods = 0;
  std::string PlayerName;
  bool ForestPurchased = false;
  bool KiteFactoryPurchased = false;
  bool HayFactory1Purchased = false;
  bool KiteFactoryManagerUnlocked = false;
  bool KiteTail = false;
  bool TutotialCompleted = false;

  /// The record as compact JSON, every field in declaration order.
  std::string ToJson() const;
  /// Overwrites the fields present in `json`. Missing keys keep their values, unknown keys are
  /// ignored, and a value that cannot be used (wrong type, an integer outside 32 bits, a number or
  /// text that cannot be read) is logged and skipped on its own; of a repeated key the last counts.
  /// Text that is not a JSON object (or nests too deep) is logged and changes nothing; returns
  /// whether it was an object.
  bool FromJson(const std::string& json);
  /// Writes the save file atomically; on failure logs and leaves the old file in place.
  bool Save() const;
  /// Reads the save file when it exists. Whatever cannot be loaded (unreadable, not a file, not a
  /// JSON object) is kept aside under a new name, so the next save cannot destroy the player's
  /// progress, and the record is unchanged. When single values were left out, a copy of the
  /// original is kept aside before anything replaces it.
  void Load();

  /// The save file's path: "PlayerData.json" in the data folder.
  static std::string SavePath();

  // --- field table (scripts and tests reach fields by name) ---
  using Member = std::variant<int PlayerData::*, bool PlayerData::*, std::string PlayerData::*>;
  struct Field {
    const char* name;
    Member member;
  };
  static const std::vector<Field>& Fields();
  /// The field's value as text (integers in decimal, booleans true/false); false for unknown names.
  bool GetField(const std::string& name, std::string& value) const;
  /// Sets a field from text of its form; false (and a log line) for unknown names or bad values.
  bool SetField(const std::string& name, const std::string& value);
};

}  // namespace kf
