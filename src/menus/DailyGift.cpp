/*
 * Writes the menu's gift constants, the amounts for a reward of 1, into two labels.
 */
#include "menus/DailyGift.h"

#include <string>

#include "menus/MainMenu.h"

namespace kf {

void DailyGift::OnEnable() {
  if (GemsText) GemsText->text = std::to_string(MainMenu::kGiftGems);
  if (coinsText) coinsText->text = std::to_string(MainMenu::kGiftCoins);
}

}  // namespace kf
