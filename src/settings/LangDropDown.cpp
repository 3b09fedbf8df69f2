/*
 * Restores the stored language entry into a drop-down, then on each valid choice stores its index
 * and name and loads the menu scene. A listener added in Awake leads from the drop-down to that
 * second step.
 */
#include "settings/LangDropDown.h"

#include <algorithm>

#include "core/SceneNames.h"
#include "engine/scene/Log.h"
#include "engine/scene/World.h"
#include "engine/storage/SettingsStore.h"

namespace kf {
namespace {
constexpr const char* kLanguageIndexKey = "_language_index";
constexpr const char* kLanguageKey = "_language";
}  // namespace

int LangDropDown::ClampedIndex(int wanted) const {
  // std::clamp needs an upper bound no lower than the lower one, and an empty list would give -1.
  // With three languages a stored 7 becomes 2.
  if (myLangs.empty()) return 0;
  return std::clamp(wanted, 0, static_cast<int>(myLangs.size()) - 1);
}

void LangDropDown::Awake() {
  drp = GetComponent<Dropdown>();
  if (!drp) {
    Log::Warning(Str("LangDropDown: no drop-down on \"", gameObject().name, "\"; the language cannot be chosen"));
    return;
  }
  const int stored = SettingsStore::GetInt(kLanguageIndexKey, 0);
  index = ClampedIndex(stored);
  if (index != stored) Log::Warning(Str("LangDropDown: the stored language entry ", stored, " is not one of the ",
                                        myLangs.size(), "; entry ", index, " is shown"));
  // Set without notifying and before the listener is added, so restoring an entry does not count
  // as a choice and load the menu.
  drp->SetValueWithoutNotify(index);
  drp->onValueChanged.push_back([self = Ref<LangDropDown>(this)](int) {
    if (self) self->ApplyLanguageChanges();
  });
}

void LangDropDown::OnDestroy() {
  // Clears the drop-down's whole listener list, not just the entry added in Awake.
  if (drp) drp->onValueChanged.clear();
}

void LangDropDown::ApplyLanguageChanges() {
  if (!drp) return;
  const int chosen = drp->value();
  if (chosen < 0 || static_cast<size_t>(chosen) >= myLangs.size()) {
    Log::Warning(Str("LangDropDown: entry ", chosen, " has no language (", myLangs.size(), " known); nothing changes"));
    return;
  }
  index = chosen;
  const std::string& language = myLangs[static_cast<size_t>(index)];
  SettingsStore::SetInt(kLanguageIndexKey, index);
  SettingsStore::SetString(kLanguageKey, language);
  Log::Info(Str("language changed to ", language));
  world().LoadScene(kMenuScene);
}

}  // namespace kf
