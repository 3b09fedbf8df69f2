/*
 * Turns the player record into JSON and back, driven by one table of names and member pointers,
 * Fields(), which saving, loading and access by name all walk. Load checks that the path holds a
 * readable file, passes its text to ReadSave and tries to keep the original aside when something
 * could not be taken; FromJson uses the same reader without touching files. Values are checked one
 * by one, so a bad one leaves its field as it was while the others still load.
 */
#include "core/PlayerData.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/scene/Log.h"
#include "engine/storage/JsonObjectReader.h"
#include "engine/storage/Storage.h"

namespace kf {
namespace {
using Json = nlohmann::ordered_json;

// The member's own name becomes its key in the save file, so after a rename, saves written under
// the old name no longer match the field.
#define KF_FIELD(name) PlayerData::Field{#name, &PlayerData::name}

// Accepts a decimal number only when it runs to the end of the text and fits an int; `out` is
// untouched on failure.
bool ParseInt(const std::string& text, int& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  // strtoll reports overflow through errno but never clears it, so a stale value would reject a
  // good number.
  errno = 0;
  long long v = std::strtoll(text.c_str(), &end, 10);
  // "12x" stops at the x and is refused; "3000000000" parses as a long long but lies above the int
  // range.
  if (errno != 0 || *end != '\0' || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
    return false;
  out = static_cast<int>(v);
  return true;
}

/// Sets the field from the member's value; false (with a log line naming only the kind of value)
/// when the value cannot be used.
bool ReadMember(PlayerData& record, const PlayerData::Field& field, const JsonMember& member) {
  const Json& value = member.value;
  if (!member.readable()) {
    Log::Error(Str("save file: the ", member.kind, " of ", field.name, " cannot be read; the field keeps its value"));
    return false;
  }
  bool taken = false;
  // The type of the member pointer picks the branch at compile time, so each kind of field gets
  // its own check before the assignment.
  std::visit(
      [&](auto pointer) {
        auto& target = record.*pointer;
        using T = std::remove_cvref_t<decltype(target)>;
        if constexpr (std::is_same_v<T, int>) {
          // Unsigned and signed values are tested apart, so a huge unsigned one is not squeezed
          // into int64_t first: 3000000000 is refused, -5 passes the signed test, and 5.0 does not
          // count as an integer.
          taken = value.is_number_integer() &&
                  ((value.is_number_unsigned() && value.get<uint64_t>() <= uint64_t{INT32_MAX}) ||
                   (!value.is_number_unsigned() && value.get<int64_t>() >= INT32_MIN &&
                    value.get<int64_t>() <= INT32_MAX));
          if (taken) target = static_cast<int>(value.get<int64_t>());
          else Log::Error(Str("save file: ", field.name, " is not a 32-bit integer (", member.kind, "); kept ", target));
        } else if constexpr (std::is_same_v<T, bool>) {
          taken = value.is_boolean();
          if (taken) target = value.get<bool>();
          else Log::Error(Str("save file: ", field.name, " is not true or false (", member.kind, "); kept it"));
        } else {
          taken = value.is_string();
          if (taken) target = value.get<std::string>();
          else Log::Error(Str("save file: ", field.name, " is not a text (", member.kind, "); kept it"));
        }
      },
      field.member);
  return taken;
}

// Returns a pointer into the static table, so equal pointers mean the same field; null for an
// unknown name.
const PlayerData::Field* FindField(const std::string& name) {
  for (const PlayerData::Field& field : PlayerData::Fields())
    if (name == field.name) return &field;
  return nullptr;
}

struct SaveRead {
  bool readable = false;
  std::string error;  // why the text is not a save file, when it is not
  int dropped = 0;    // values the record could not take
};

/// Overwrites the record's fields from the members of a save file's text, each on its own.
SaveRead ReadSave(PlayerData& record, const std::string& text) {
  SaveRead read;
  std::vector<JsonMember> members;
  read.readable = ReadJsonObject(text, members, read.error);
  // The record has not been touched at this point, so it keeps all its current values.
  if (!read.readable) return read;
  std::vector<const PlayerData::Field*> seen;
  for (const JsonMember& member : members) {
    if (!member.keyReadable) {
      Log::Error("save file: a key cannot be read; its member is left out");
      ++read.dropped;
      continue;
    }
    const PlayerData::Field* field = FindField(member.key);
    if (!field) continue;  // written by another version of the game
    if (std::find(seen.begin(), seen.end(), field) != seen.end()) {
      Log::Warning(Str("save file: ", field->name, " appears more than once; the last one counts"));
      // Counted although the later value is still read below, so that Load keeps a copy of the
      // text holding both.
      ++read.dropped;
    }
    seen.push_back(field);
    if (!ReadMember(record, *field, member)) ++read.dropped;
  }
  return read;
}

/// Moves whatever the loader cannot take out of the way, so the next save cannot destroy it.
void KeepAsideAndReport(const std::string& path, const std::string& problem, const std::string& detail) {
  const std::string aside = Storage::KeepAside(path);
  Log::Error(Str("save file ", path, " ", problem, "; ", Storage::AsideNote(aside),
                 detail.empty() ? "" : Str(" (", detail, ")")));
}
}  // namespace

// The order here is the order of the keys in the saved file. A member that is not listed is
// neither saved, loaded nor reachable by name.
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

// True means the text was readable as a whole; single values that were refused are only logged.
bool PlayerData::FromJson(const std::string& json) {
  SaveRead read = ReadSave(*this, json);
  if (!read.readable) Log::Error(Str("save file: ", read.error, "; nothing loaded"));
  return read.readable;
}

std::string PlayerData::SavePath() { return Storage::PathFor("PlayerData.json"); }

bool PlayerData::Save() const { return Storage::WriteTextAtomic(SavePath(), ToJson()); }

void PlayerData::Load() {
  const std::string path = SavePath();
  // Nothing to load, so the record keeps the values it already has.
  if (!Storage::Occupied(path)) return;  // the first start
  std::string text;
  // The checks go from the path to the content, so the log names the first obstacle met, and each
  // failure tries to move the file away before a later Save writes to the same path.
  if (!Storage::Exists(path)) return KeepAsideAndReport(path, "is a folder or a special file, not a save file", "");
  if (!Storage::ReadText(path, text)) return KeepAsideAndReport(path, "cannot be read", std::strerror(errno));
  SaveRead read = ReadSave(*this, text);
  if (!read.readable) return KeepAsideAndReport(path, "is damaged", read.error);
  // Unknown keys are not counted, so they alone cause no copy.
  if (read.dropped == 0) return;
  // The next save writes the record without the values left out; the original stays readable.
  const std::string aside = Storage::KeepCopyAside(path, text);
  Log::Warning(Str("save file ", path, ": ", read.dropped, " value(s) left out; a copy of the original ",
                   aside.empty() ? "could not be kept aside" : Str("is kept aside as ", aside)));
}

// Gives the value as text in a form SetField takes back; an unknown name returns false and leaves
// `value` alone.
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

// Reads the text by the field's own type and changes the record only when it fits; nothing reaches
// the disk until Save.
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
            // Only these exact spellings count: "True" or "yes" is refused instead of being taken
            // as false.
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
