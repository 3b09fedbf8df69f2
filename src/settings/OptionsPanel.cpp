/*
 * Passes the panel's choices to GameOptions, then redraws both indicator pairs from what
 * GameOptions reports, so the indicators follow the stored state rather than the argument.
 */
#include "settings/OptionsPanel.h"

#include "settings/GameOptions.h"
#include "settings/Localization.h"

namespace kf {
namespace {
void ShowPair(const std::vector<Ref<GameObject>>& pair, bool on) {
  // Short lists and empty references are skipped, so a panel may lack either indicator.
  if (pair.size() > 0 && pair[0]) pair[0]->SetActive(on);
  if (pair.size() > 1 && pair[1]) pair[1]->SetActive(!on);
}
}  // namespace

void OptionsPanel::OnEnable() { ShowOptions(); }

void OptionsPanel::ShowOptions() {
  ShowPair(CutByHoldingSprites, GameOptions::CutByHolding());
  ShowPair(QualitySprites, GameOptions::Quality() == ::kf::GraphicsQuality::High);
}

void OptionsPanel::CutByHolding(int check) {
  GameOptions::SetCutByHolding(check != 0);
  ShowOptions();
}

void OptionsPanel::GraphicsQuality(int quality) {
  // Any value but 0 means High. The enum is qualified because this method's own name hides it
  // inside the class.
  const auto chosen = quality == 0 ? ::kf::GraphicsQuality::Low : ::kf::GraphicsQuality::High;
  GameOptions::SetQuality(chosen);
  ShowOptions();
  if (QualityPopUpText)
    QualityPopUpText->text = Localization::Text(chosen == ::kf::GraphicsQuality::Low ? "settings.graphics_low_done"
                                                                                     : "settings.graphics_high_done");
  if (QualityPopUp) {
    QualityPopUp->SetActive(false);  // shown again: its timed hide starts over
    QualityPopUp->SetActive(true);
  }
}

}  // namespace kf
