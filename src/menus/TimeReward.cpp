/*
 * Start reads the stored stamp once, and from then on Update measures the time left against the
 * device clock every frame and switches the button, wait panel and pulse to match. A click puts a
 * new stamp in both RewardLastOpen and the store, so the wait carries on after a restart.
 */
#include "menus/TimeReward.h"

#include "engine/os/Device.h"
#include "engine/storage/SettingsStore.h"
#include "menus/MenuPanels.h"
#include "menus/RewardClock.h"

namespace kf {

void TimeReward::Start() {
  RewardButton = GetComponent<Button>();
  RewardLastOpen = reward_clock::ParseStamp(SettingsStore::GetString(kStampKey), kStampKey);
  // A finished wait needs nothing here, because the first Update enables the button.
  if (IsReady()) return;
  if (RewardButton) RewardButton->interactable = false;
  reward_clock::SetAttention(&gameObject(), false);
}

float TimeReward::SecondsLeft() const {
  return reward_clock::SecondsLeft(msToWait, RewardLastOpen, Device::NowTicks());
}

void TimeReward::Update() {
  const float left = SecondsLeft();
  // Exactly 0 seconds left still counts as waiting, as in IsReady.
  if (left < 0.0f) {
    if (RewardButton) RewardButton->interactable = true;
    ShowPanel(TimeWaitPanel, false);
    reward_clock::SetAttention(&gameObject(), true);
    return;
  }
  ShowPanel(TimeWaitPanel, true);
  if (RewardTimerText) RewardTimerText->text = reward_clock::CountdownText(left);
}

void TimeReward::RewardBtnClick() {
  RewardLastOpen = static_cast<uint64_t>(Device::NowTicks());
  reward_clock::WriteStamp(kStampKey, RewardLastOpen);
  if (RewardButton) RewardButton->interactable = false;
  ShowPanel(TimeWaitPanel, true);
  reward_clock::SetAttention(&gameObject(), false);
}

}  // namespace kf
