#pragma once
// The lists of components that engine systems keep and loop over every frame.
#include <algorithm>
#include <vector>

namespace kf {

/// Removes `item` from a system's list. While the system is looping over the list (`looping`),
/// the slot is only cleared, so the loop stays valid; the system compacts the list afterwards.
template <class T>
void RemoveFromRegistry(std::vector<T*>& list, T* item, bool looping) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it == list.end()) return;
  if (looping)
    *it = nullptr;
  else
    list.erase(it);
}

}  // namespace kf
