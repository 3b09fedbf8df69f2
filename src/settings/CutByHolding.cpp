#include "settings/CutByHolding.h"

#include "engine/scene/Time.h"
#include "settings/GameOptions.h"

namespace kf {

void CutByHolding::Start() {
  if (!button) button = GetComponent<Button>();
}

void CutByHolding::Update() {
  const bool held = button && button->held() && line;
  if (!held) {
    holding_ = false;
    heldFor_ = 0.0f;
    return;
  }
  if (!holding_) {  // the store is read once a hold, not every frame
    holding_ = true;
    optionOn_ = GameOptions::CutByHolding();
  }
  // Only a fight's time counts, so a hold begun before the fight gives no burst of presses.
  if (!optionOn_ || !line->isPeach) {
    heldFor_ = 0.0f;
    return;
  }
  heldFor_ += Time::deltaTime();
  while (heldFor_ >= GameOptions::kCutRepeatSeconds && line && line->isPeach) {
    heldFor_ -= GameOptions::kCutRepeatSeconds;
    line->CutButton();
  }
}

}  // namespace kf
