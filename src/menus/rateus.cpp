#include "menus/rateus.h"

#include <algorithm>

#include "core/PlayerDataManager.h"
#include "engine/scene/Log.h"
#include "menus/MainMenu.h"
#include "menus/MenuPanels.h"

namespace kf {
namespace {
/// The player has answered the prompt: it is never shown again.
void RememberRated() {
  PlayerDataManager::Record().RateUs = 1;
  PlayerDataManager::SaveData();
}

void HidePrompt() {
  if (MainMenu* menu = MainMenu::instance.get())
    ShowPanel(menu->RateUsPanel, false);
  else
    Log::Info("rateus: no MainMenu running; the rate prompt stays as it is");
}
}  // namespace

void rateus::Rating(int nmbr) {
  Log::Info(Str("rating ", nmbr));
  for (const auto& star : Stars) ShowPanel(star, false);
  // The index comes from the button; only the stars there are can be lit.
  const int lit = std::min(nmbr, static_cast<int>(Stars.size()) - 1);
  for (int i = 0; i <= lit; ++i) ShowPanel(Stars[static_cast<size_t>(i)], true);
  ShowPanel(RateButton, nmbr > 2);
  ShowPanel(SubmitButton, nmbr <= 2);
}

void rateus::SubmitLessRating() {
  RememberRated();
  HidePrompt();
  ShowPanel(ThankYouPanel, true);
}

void rateus::RateHighRating() {
  RememberRated();
  if (MainMenu* menu = MainMenu::instance.get()) menu->OpenAddress(menu->addresses.storePage);
  HidePrompt();
}

}  // namespace kf
