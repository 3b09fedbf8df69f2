#pragma once
// What the player owns of the shops' kites and threads: one settings-store key an item, written
// with 1 once the item is owned and never written back ("Kite3", "Threads3"). A missing key is an
// item not owned.
#include <string>

namespace kf {

std::string KiteKey(int kite);
std::string ThreadKey(int thread);

/// Writes the key of the lowest-numbered item of `count` whose key (made by `keyOf`) does not
/// hold 1, and returns that item's number; -1, with nothing written, when every one is owned.
int UnlockFirstNotOwned(std::string (*keyOf)(int), int count);

}  // namespace kf
