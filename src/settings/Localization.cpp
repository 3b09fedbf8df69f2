/*
 * Serves texts by key from a per-engine state that is filled on demand. Text() and
 * CurrentLanguage() go through Current(), which rereads the files when the world's scene-load
 * count differs from the one last read for. That read picks the stored language, then Load()
 * builds the path and Parse() turns the file into a map. Find() tries the chosen map before the
 * default language's, and a shared set of reported keys keeps the log short.
 */
#include "settings/Localization.h"

#include <algorithm>
#include <set>

#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"
#include "engine/storage/SettingsStore.h"
#include "engine/storage/Storage.h"

#ifndef KF_ASSETS_DIR
#error "KF_ASSETS_DIR names the folder of the game's assets"
#endif

namespace kf {
namespace {
constexpr const char* kLanguageKey = "_language";
constexpr const char* kLanguageIndexKey = "_language_index";
constexpr const char* kNativeNameKey = "language.name";

/// One engine's texts: read for one scene load, with the keys already reported missing.
struct LanguageState {
  std::string folder;  // "" for the game's own
  // Scene-load count the texts were read for; -1 marks them as unread.
  int loadedFor = -1;
  std::string language;
  LanguageTexts chosen, fallback;
  std::set<std::string> reported;
};
LanguageState& S() { return Engine::CurrentService<LanguageState>(); }

bool IsKnown(const std::string& language) {
  const auto& known = Localization::KnownLanguages();
  return std::find(known.begin(), known.end(), language) != known.end();
}

/// Whether `text` is well-formed UTF-8 (no stray continuation bytes, no cut-off sequences).
bool IsUtf8(const std::string& text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits give the sequence length: 0xC3 >> 5 is 0x6, so two bytes. A stray
    // continuation byte such as 0xA9 matches no pattern and gets 0.
    const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    // Checked before the inner loop, so text[i + k] stays inside the string.
    if (length == 0 || i + length > text.size()) return false;
    for (size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    i += length;
  }
  return true;
}

std::string WithLineBreaks(std::string value) {
  // Two characters shrink to one, so the search resumes at at + 1, just past the inserted break.
  for (size_t at = value.find("\\n"); at != std::string::npos; at = value.find("\\n", at + 1)) value.replace(at, 2, "\n");
  return value;
}

/// The chosen language of the settings store, or the default one when it names none we ship.
std::string ChosenLanguage() {
  const std::string stored = SettingsStore::GetString(kLanguageKey, Localization::DefaultLanguage());
  if (IsKnown(stored)) return stored;
  Log::Warning(Str("Localization: the stored language \"", stored, "\" is not one of ours; ",
                   Localization::DefaultLanguage(), " is used"));
  return Localization::DefaultLanguage();
}

/// The texts, read again when a scene has loaded since they were read.
LanguageState& Current() {
  LanguageState& state = S();
  World* world = World::Current();
  const int loads = world ? world->sceneLoads() : 0;
  if (state.loadedFor == loads) return state;
  // Set before the files are read, so a file that cannot be read is tried and logged once per
  // scene load, not at every look-up.
  state.loadedFor = loads;
  if (!SettingsStore::HasKey(kLanguageIndexKey)) SettingsStore::SetInt(kLanguageIndexKey, 0);
  state.language = ChosenLanguage();
  state.chosen = Localization::Load(state.language);
  // Left empty when the default language is chosen, which avoids reading the same file twice.
  state.fallback = state.language == Localization::DefaultLanguage() ? LanguageTexts{}
                                                                      : Localization::Load(Localization::DefaultLanguage());
  state.reported.clear();
  return state;
}

/// The text of `key`, or nullptr when no file has it (the default language's, said once).
const std::string* Find(LanguageState& state, const std::string& key) {
  if (auto it = state.chosen.find(key); it != state.chosen.end()) return &it->second;
  auto it = state.fallback.find(key);
  if (it == state.fallback.end()) return nullptr;
  // insert() reports true only for a new key, which limits the warning to the first look-up after
  // a read.
  if (state.reported.insert(key).second)
    Log::Warning(Str("Localization: ", state.language, " has no text for \"", key, "\"; the ",
                     Localization::DefaultLanguage(), " text is shown"));
  // Points into the state's map, so it holds only until the next reread; both Text() overloads
  // copy it at once.
  return &it->second;
}
}  // namespace

const std::vector<std::string>& Localization::KnownLanguages() {
  // The order matters: the first entry is the default language.
  static const std::vector<std::string> languages = {"English", "Portuguese", "Spanish", "Indonesian"};
  return languages;
}

const std::string& Localization::DefaultLanguage() { return KnownLanguages().front(); }

std::string Localization::Folder() {
  const std::string& chosen = S().folder;
  return chosen.empty() ? std::string(KF_ASSETS_DIR) + "/languages" : chosen;
}

void Localization::UseFolder(const std::string& folder) {
  LanguageState& state = S();
  state.folder = folder;
  // Forces a reread at the next look-up even if no scene loads in between.
  state.loadedFor = -1;
}

std::string Localization::Text(const std::string& key) {
  LanguageState& state = Current();
  if (const std::string* text = Find(state, key)) return *text;
  if (state.reported.insert(key).second) Log::Error(Str("Localization: no language has a text for \"", key, "\""));
  return key;
}

std::string Localization::Text(const std::string& key, const std::string& fallback) {
  LanguageState& state = Current();
  if (const std::string* text = Find(state, key)) return *text;
  // Shares the set with the other overload, so a key asked for through both is logged once, at the
  // level of whichever came first.
  if (state.reported.insert(key).second)
    Log::Info(Str("Localization: no language file has \"", key, "\" yet; the text of the code is shown"));
  return fallback;
}

std::string Localization::CurrentLanguage() { return Current().language; }

std::string Localization::NativeName(const std::string& language) {
  // Reads the whole file on each call and bypasses the cached texts; without the entry, "Spanish"
  // comes back as "Spanish".
  const LanguageTexts texts = Load(language);
  auto it = texts.find(kNativeNameKey);
  return it != texts.end() ? it->second : language;
}

LanguageTexts Localization::Load(const std::string& language) {
  if (!IsKnown(language)) {
    Log::Warning(Str("Localization: \"", language, "\" is not one of the game's languages; nothing is read"));
    return {};
  }
  const std::string path = Folder() + "/" + language + ".txt";
  std::string text;
  if (!Storage::ReadText(path, text)) {
    Log::Error(Str("Localization: the language file ", path, " cannot be read"));
    return {};
  }
  return Parse(text, path);
}

LanguageTexts Localization::Parse(const std::string& text, const std::string& source) {
  static const std::string kByteOrderMark = "\xEF\xBB\xBF";
  LanguageTexts entries;
  // A mark left in place would become part of the first line's key.
  size_t start = text.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0 ? kByteOrderMark.size() : 0;
  // After the last line start becomes size + 1, which ends the loop. Skipped lines are counted
  // too, so logged numbers match the file.
  for (int number = 1; start <= text.size(); ++number) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The first "=" splits the line: "a=b=c" gives key "a" and value "b=c". Spaces are kept on
    // both sides.
    const size_t equals = line.find('=');
    if (line.empty() || line.front() == '#' || equals == std::string::npos) continue;
    if (!IsUtf8(line)) {
      Log::Warning(Str("Localization: ", source, " line ", number, " is not UTF-8 text; it is left out"));
      continue;
    }
    const std::string key = line.substr(0, equals);
    if (!entries.emplace(key, WithLineBreaks(line.substr(equals + 1))).second)
      Log::Warning(Str("Localization: ", source, " line ", number, " repeats \"", key, "\"; the first text is kept"));
  }
  return entries;
}

}  // namespace kf
