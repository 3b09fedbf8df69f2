/*
 * Names the settings-store key of each kite and thread, and grants the lowest-numbered item not
 * yet owned.
 */
#include "menus/OwnedItems.h"

#include "engine/storage/SettingsStore.h"

namespace kf {

std::string KiteKey(int kite) { return "Kite" + std::to_string(kite); }

std::string ThreadKey(int thread) { return "Threads" + std::to_string(thread); }

// With Kite0 and Kite1 at 1 and a count of 5, Kite2 is written and 2 returned; a count of 0 gives
// -1.
int UnlockFirstNotOwned(std::string (*keyOf)(int), int count) {
  for (int item = 0; item < count; ++item) {
    const std::string key = keyOf(item);
    if (SettingsStore::GetInt(key) == 1) continue;
    SettingsStore::SetInt(key, 1);
    return item;
  }
  return -1;
}

}  // namespace kf
