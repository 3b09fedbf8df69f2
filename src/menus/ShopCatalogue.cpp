/*
 * Keeps item ownership as integers in the settings store and bases unlocking, sales and gifts on
 * them. The caller picks the catalogue by passing a key function, so the same steps serve kites
 * and threads. Sell and Grant write only the key; the buttons change when Refresh next runs over
 * the entries.
 */
#include "menus/ShopCatalogue.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "engine/storage/SettingsStore.h"

namespace kf::shop {
namespace {
bool InCatalogue(size_t count, int index) { return index >= 0 && static_cast<size_t>(index) < count; }
}  // namespace

std::string KiteKey(int kite) { return "Kite" + std::to_string(kite); }
std::string ThreadKey(int thread) { return "Threads" + std::to_string(thread); }

bool Owned(KeyOf key, int index) { return SettingsStore::GetInt(key(index)) > 0; }

bool Available(const std::vector<Ref<Button>>& entries, KeyOf key, int index) {
  if (!InCatalogue(entries.size(), index)) return false;
  const Button* entry = entries[static_cast<size_t>(index)].get();
  // The button counts too, because a starting item can be usable with no key in the store.
  return Owned(key, index) || (entry && entry->interactable);
}

void Refresh(const std::vector<Ref<Button>>& entries, KeyOf key) {
  for (size_t i = 0; i < entries.size(); ++i) {
    Button* entry = entries[i].get();
    if (!entry) continue;
    Transform& holder = entry->transform();
    // The lock overlay must stay the first child, since it is found by position alone.
    GameObject* lock = holder.childCount() > 0 ? &holder.GetChild(0)->gameObject() : nullptr;
    // An unlocked entry stays unlocked: only the locked ones need a look at the store.
    if (entry->interactable && !(lock && lock->activeSelf())) continue;
    if (!Owned(key, static_cast<int>(i))) continue;
    entry->interactable = true;
    if (lock) lock->SetActive(false);
  }
}

int FirstNotOwned(size_t count, KeyOf key) {
  for (size_t i = 0; i < count; ++i)
    if (SettingsStore::GetInt(key(static_cast<int>(i))) != 1) return static_cast<int>(i);
  return -1;
}

Sale Sell(const std::vector<Ref<Button>>& entries, const std::vector<int>& prices, KeyOf key, int index, int balance,
          const std::function<void(int price)>& pay, const std::string& what) {
  // The shorter list sets the bound, so an entry without a price is refused before prices is
  // indexed.
  if (!InCatalogue(std::min(entries.size(), prices.size()), index)) {
    Log::Warning(Str("shop: there is no ", what, " for sale; nothing is sold"));
    return Sale::Unknown;
  }
  if (Available(entries, key, index)) {
    Log::Info(Str("shop: ", what, " is owned already; nothing is charged"));
    return Sale::Owned;
  }
  const int price = prices[static_cast<size_t>(index)];
  // A balance equal to the price is enough.
  if (balance < price) return Sale::TooPoor;
  // The key must be written before pay runs; a failed write returns with the wallet untouched.
  if (!SettingsStore::SetIntDurably(key(index), 1)) {
    Log::Error(Str("shop: the settings store cannot keep ", what, " now; nothing is charged"));
    return Sale::NotKept;
  }
  pay(price);
  return Sale::Sold;
}

bool Grant(size_t count, KeyOf key, int index, const std::string& what) {
  if (!InCatalogue(count, index)) {
    Log::Warning(Str("shop: there is no ", what, " to give; nothing is unlocked"));
    return false;
  }
  SettingsStore::SetInt(key(index), 1);
  return true;
}

// With three items, index 5 gives 2 and -1 gives 0; the inner max keeps the upper bound at 0 for
// an empty list.
int Clamped(int index, size_t count) { return std::clamp(index, 0, std::max(0, static_cast<int>(count) - 1)); }

}  // namespace kf::shop
