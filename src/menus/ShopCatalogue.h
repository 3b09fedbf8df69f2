#pragma once
// What the kite and thread shops have in common: the ownership keys in the settings store, the
// refresh that unlocks owned entries, the next item a prize unlocks, and the steps of a sale.
//
// An entry of a catalogue is the object of its select button: the button is greyed while the item
// is locked, its icon is the item's picture, and the object's first child is the lock overlay.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/ui/UI.h"

namespace kf::shop {

/// The settings-store key that says an item is owned ("Kite3", "Threads2").
using KeyOf = std::string (*)(int index);
std::string KiteKey(int kite);
std::string ThreadKey(int thread);

/// Whether the key of item `index` holds a value above 0.
bool Owned(KeyOf key, int index);
/// Owned, or shown as available without a key (kite 0, thread 0).
bool Available(const std::vector<Ref<Button>>& entries, KeyOf key, int index);
/// Unlocks every entry whose key is set: its button takes touches and its lock overlay goes.
/// Entries without the key keep their state; nothing is ever locked again.
void Refresh(const std::vector<Ref<Button>>& entries, KeyOf key);
/// The lowest index whose key does not hold 1, or -1 when every item is owned.
int FirstNotOwned(size_t count, KeyOf key);

/// How a sale ended.
enum class Sale {
  Sold,
  /// Not an item of the catalogue, or one without a price.
  Unknown,
  /// Owned already: nothing is charged again.
  Owned,
  TooPoor,
  /// The settings store cannot keep the ownership now: nothing is charged.
  NotKept,
};

/// One sale of item `index` at its price from `prices`, for a wallet holding `balance`: the
/// ownership key is written and on the disk before `pay(price)` takes the money, so a power cut
/// can lose a payment's save but never keep the payment and lose the item. `what` names the item
/// in the log ("kite 3").
Sale Sell(const std::vector<Ref<Button>>& entries, const std::vector<int>& prices, KeyOf key, int index, int balance,
          const std::function<void(int price)>& pay, const std::string& what);

/// Writes the ownership key of an item given away (an advertisement watched, a prize); false and
/// a log line for an index outside the catalogue.
bool Grant(size_t count, KeyOf key, int index, const std::string& what);

/// `index` clamped to a list of `count` (0 when the list is empty).
int Clamped(int index, size_t count);

}  // namespace kf::shop
