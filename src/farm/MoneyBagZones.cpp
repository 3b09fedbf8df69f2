/*
 * Trigger enter and exit both end in ShowMoneyBagPanel, which finds the panel by child position,
 * so reordering a bag's children breaks it.
 */
#include "farm/MoneyBagZones.h"

#include "engine/scene/Log.h"

namespace kf {

void ShowMoneyBagPanel(GameObject& bagRoot, bool shown) {
  // Child indices count from zero: 1 is the second child, 0 the first.
  Transform* holder = bagRoot.transform().GetChild(1);
  Transform* panel = holder ? holder->GetChild(0) : nullptr;
  if (!panel) {
    Log::Warning(Str("MoneyBagZones: ", bagRoot.name, " has no panel as the first child of its second child"));
    return;
  }
  panel->gameObject().SetActive(shown);
}

void MoneyBagZones::OnTriggerEnter(const Contact& contact) {
  if (contact.other && contact.otherTag == "MoneyBag") ShowMoneyBagPanel(*contact.other, true);
}

void MoneyBagZones::OnTriggerExit(const Contact& contact) {
  if (contact.other && contact.otherTag == "MoneyBag") ShowMoneyBagPanel(*contact.other, false);
}

}  // namespace kf
