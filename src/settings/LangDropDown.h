#pragma once
// The language drop-down: shows the stored choice when it is created, and a new choice stores the
// language and reloads the menu, where every text is looked up again in it.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/UI.h"

namespace kf {

class LangDropDown : public Component {
 public:
  /// The language names (the names of their files), in the drop-down's order.
  std::vector<std::string> myLangs;
  /// The drop-down on this object.
  Ref<Dropdown> drp;
  /// The chosen entry.
  int index = 0;

  /// Shows the stored entry ("_language_index", 0 when absent) without a reload, then listens.
  void Awake() override;
  void OnDestroy() override;
  /// The drop-down's handler: stores the chosen language and loads the menu.
  void ApplyLanguageChanges();

 private:
  /// `wanted` within the list, so a stored index can never pick outside it (it is not rewritten).
  int ClampedIndex(int wanted) const;
};

}  // namespace kf
