#pragma once
// The player character's money-bag zones: standing in the trigger volume of a bag's root (tagged
// "MoneyBag") shows the bag's panel, leaving hides it. The panel is the first child of the root's
// second child, where the scene places it, so a panel hidden at the end of a payout comes back
// when the character next walks up to the bag. The character's other zone hooks (boundary walls,
// the kite shop) will call ShowMoneyBagPanel from their own enter and exit; until they are part
// of the game this component on the character does it.
#include "engine/scene/Component.h"

namespace kf {

/// Shows or hides the panel of the bag whose root is `bagRoot`; a root built otherwise is logged.
void ShowMoneyBagPanel(GameObject& bagRoot, bool shown);

class MoneyBagZones : public Component {
 public:
  void OnTriggerEnter(const Contact& contact) override;
  void OnTriggerExit(const Contact& contact) override;
};

}  // namespace kf
