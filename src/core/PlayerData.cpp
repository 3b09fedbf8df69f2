#include "core/PlayerData.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/scene/Log.h"
#include "engine/storage/Storage.h"

namespace kf {
namespace {
using Json = nlohmann::ordered_json;

#define KF_FIELD(name) PlayerData::Field{#name, &PlayerData::name}

bool ParseInt(const std::string& text, int& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  long long v = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
    return false;
  out = static_cast<int>(v);
  return true;
}

void ReadMember(PlayerData& record, const PlayerData::Field& field, const Json& value) {
  std::visit(
      [&](auto member) {
        using T = std::remove_cvref_t<decltype(record.*member)>;
        if constexpr (std::is_same_v<T, int>) {
          bool fits = (value.is_number_integer() &&
                       ((value.is_number_unsigned() && value.get<uint64_t>() <= uint64_t{INT32_MAX}) ||
                        (!value.is_number_unsigned() && value.get<int64_t>() >= INT32_MIN &&
                         value.get<int64_t>() <= INT32_MAX)));
          if (fits)
            record.*member = static_cast<int>(value.get<int64_t>());
          else
            Log::Error(Str("save file: ", field.name, " is not a 32-bit integer (", value.dump(), "); kept ",
                           record.*member));
        } else if constexpr (std::is_same_v<T, bool>) {
          if (value.is_boolean())
            record.*member = value.get<bool>();
          else
            Log::Error(Str("save file: ", field.name, " is not true or false (", value.dump(), "); kept it"));
        } else {
          if (value.is_string())
            record.*member = value.get<std::string>();
          else
            Log::Error(Str("save file: ", field.name, " is not a text (", value.dump(), "); kept it"));
        }
      },
      field.member);
}
}  // namespace

const std::vector<PlayerData::Field>& PlayerData::Fields() {
  static const std::vector<Field> fields = {
      KF_FIELD(Login), KF_FIELD(showLevelsMenu), KF_FIELD(UnlockedLevel), KF_FIELD(Gems), KF_FIELD(RateUsTurn),
      KF_FIELD(RateUs), KF_FIELD(SidePanel), KF_FIELD(Spin), KF_FIELD(GameMode), KF_FIELD(SelectedLevel),
      KF_FIELD(PlayerAvatar), KF_FIELD(Score), KF_FIELD(SelectedPet), KF_FIELD(FailedTimes), KF_FIELD(Vibration),
      KF_FIELD(KiteSound), KF_FIELD(KiteTexture), KF_FIELD(ThreadTexture), KF_FIELD(TotalKiteCut),
      KF_FIELD(TwintyMinRewardCollected), KF_FIELD(FifteenMinRewardCollected), KF_FIELD(SpinWheelCollected),
      KF_FIELD(TotalCutTreesInForest), KF_FIELD(TotalKitesMaking), KF_FIELD(LogDeliveryCapacty),
      KF_FIELD(LogsStorageCapacty), KF_FIELD(KiteFactoryIncom), KF_FIELD(UnlockedManagers),
      KF_FIELD(KiteFactoryUpgrades), KF_FIELD(TractorUpgrade), KF_FIELD(CombineUpgrade), KF_FIELD(LogsGenrated),
      KF_FIELD(F1UpgradeTurn), KF_FIELD(availableHay), KF_FIELD(UnlockedFactories),
      KF_FIELD(HarvestingVehicleSpeed), KF_FIELD(AvailableKitesForSale), KF_FIELD(availableWoods),
      KF_FIELD(PlayerName), KF_FIELD(ForestPurchased), KF_FIELD(KiteFactoryPurchased),
      KF_FIELD(HayFactory1Purchased), KF_FIELD(KiteFactoryManagerUnlocked), KF_FIELD(KiteTail),
      KF_FIELD(TutotialCompleted),
  };
  return fields;
}
#undef KF_FIELD

std::string PlayerData::ToJson() const {
  Json out = Json::object();
  for (const Field& field : Fields())
    std::visit([&](auto member) { out[field.name] = this->*member; }, field.member);
  // Invalid UTF-8 in the name (typed on some keyboards) is replaced rather than failing the save.
  return out.dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool PlayerData::FromJson(const std::string& json) {
  Json parsed = Json::parse(json, nullptr, /*allow_exceptions=*/false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    Log::Error("save file: not a JSON object; nothing loaded");
    return false;
  }
  for (const Field& field : Fields()) {
    auto it = parsed.find(field.name);
    if (it != parsed.end()) ReadMember(*this, field, *it);
  }
  return true;
}

std::string PlayerData::SavePath() { return Storage::PathFor("PlayerData.json"); }

bool PlayerData::Save() const { return Storage::WriteTextAtomic(SavePath(), ToJson()); }

void PlayerData::Load() {
  const std::string path = SavePath();
  if (!Storage::Exists(path)) return;
  std::string text;
  if (!Storage::ReadText(path, text)) {
    Log::Error(Str("save file ", path, " cannot be read; starting from the record in memory"));
    return;
  }
  if (FromJson(text)) return;
  std::string aside = Storage::KeepAside(path);
  Log::Error(Str("save file ", path, " is damaged; kept aside as ", aside));
}

bool PlayerData::GetField(const std::string& name, std::string& value) const {
  for (const Field& field : Fields()) {
    if (name != field.name) continue;
    std::visit(
        [&](auto member) {
          using T = std::remove_cvref_t<decltype(this->*member)>;
          if constexpr (std::is_same_v<T, int>) value = std::to_string(this->*member);
          else if constexpr (std::is_same_v<T, bool>) value = (this->*member) ? "true" : "false";
          else value = this->*member;
        },
        field.member);
    return true;
  }
  return false;
}

bool PlayerData::SetField(const std::string& name, const std::string& value) {
  for (const Field& field : Fields()) {
    if (name != field.name) continue;
    bool ok = true;
    std::visit(
        [&](auto member) {
          using T = std::remove_cvref_t<decltype(this->*member)>;
          if constexpr (std::is_same_v<T, int>) {
            int v = 0;
            ok = ParseInt(value, v);
            if (ok) this->*member = v;
          } else if constexpr (std::is_same_v<T, bool>) {
            ok = value == "true" || value == "false" || value == "1" || value == "0";
            if (ok) this->*member = (value == "true" || value == "1");
          } else {
            this->*member = value;
          }
        },
        field.member);
    if (!ok) Log::Error(Str("profile field ", name, " cannot take the value '", value, "'"));
    return ok;
  }
  Log::Error(Str("the profile has no field ", name));
  return false;
}

}  // namespace kf
