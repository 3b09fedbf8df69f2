/*
 * Keeps the members of one exclusive choice and moves it by calling Toggle::Switch, which passes
 * over the group's refusal to switch off. Toggle::SetGroup adds and removes members, and loops
 * that run handlers walk the pointer copy from toggles(), so membership may change meanwhile.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

namespace kf {

Toggle* ToggleGroup::activeToggle() const {
  for (const Ref<Toggle>& t : toggles_)
    if (t && t->isOn()) return t.get();
  return nullptr;
}

std::vector<Toggle*> ToggleGroup::toggles() const {
  std::vector<Toggle*> alive;
  for (const Ref<Toggle>& t : toggles_)
    if (t) alive.push_back(t.get());
  return alive;
}

void ToggleGroup::Add(Toggle& toggle) {
  if (std::find(toggles_.begin(), toggles_.end(), &toggle) == toggles_.end()) toggles_.push_back(&toggle);
}

void ToggleGroup::Remove(Toggle& toggle) {
  // References that have gone null are swept out along with the one leaving.
  toggles_.erase(std::remove_if(toggles_.begin(), toggles_.end(),
                                [&](const Ref<Toggle>& t) { return !t || t.get() == &toggle; }),
                 toggles_.end());
}

void ToggleGroup::TurnOthersOff(Toggle& chosen) {
  for (Toggle* other : toggles()) {
    // The group's refusal to switch off is for the player's taps, not for the choice moving on.
    if (other != &chosen && other->isOn()) other->Switch(false);
  }
}

void ToggleGroup::SetAllTogglesOff() {
  for (Toggle* t : toggles())
    if (t->isOn()) t->Switch(false);
}

}  // namespace kf
