#pragma once
// Toggles that make one choice together (a tab row, a sort order): at most one of them is on.
#include <vector>

#include "engine/ui/UI.h"

namespace kf {

class ToggleGroup : public Component {
 public:
  /// Lets the player turn the chosen toggle off again, leaving none on.
  bool allowSwitchOff = false;

  /// The toggle that is on, or nullptr.
  Toggle* activeToggle() const;
  /// The toggles in the group, in the order they joined.
  std::vector<Toggle*> toggles() const;
  /// Turns every toggle off, notifying each that was on (the game clearing a choice).
  void SetAllTogglesOff();

 private:
  friend class Toggle;
  void Add(Toggle& toggle);
  void Remove(Toggle& toggle);
  /// `chosen` turned on: every other toggle turns off, with its handlers told.
  void TurnOthersOff(Toggle& chosen);

  std::vector<Ref<Toggle>> toggles_;
};

}  // namespace kf
