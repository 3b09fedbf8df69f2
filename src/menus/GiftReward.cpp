/*
 * Works out the gift's state each frame from a stored tick stamp, a wait in milliseconds and the
 * device clock, so no running timer has to survive a restart. A collection and the free gift both
 * rewrite the stamp, and the next Update switches the panels to match.
 */
#include "menus/GiftReward.h"

#include "engine/os/Device.h"
#include "engine/storage/SettingsStore.h"
#include "menus/MenuPanels.h"
#include "menus/MenuTexts.h"
#include "menus/RewardClock.h"

namespace kf {

void GiftReward::Start() {
  RewardButton = GetComponent<Button>();
  GiftOpenString = SettingsStore::GetString(kStampKey);
  GiftLastOpen = reward_clock::ParseStamp(GiftOpenString, kStampKey);
  if (!IsReady() && RewardButton) RewardButton->interactable = false;
}

float GiftReward::SecondsLeft() const { return reward_clock::SecondsLeft(msToWait, GiftLastOpen, Device::NowTicks()); }

void GiftReward::Update() {
  const float left = SecondsLeft();
  const bool ready = left <= 0.0f;
  ShowPanel(RewardAvailImg, ready);
  ShowPanel(rewardedAdButton, !ready);
  if (ready) {
    if (RewardButton) RewardButton->interactable = true;
    reward_clock::SetAttention(AttentionObject(), true);
  } else if (RewardTimerText) {
    RewardTimerText->text = reward_clock::CountdownText(left);
  }
}

void GiftReward::RewardBtnClick() {
  // Replaces the scene's own wait for as long as this component lives.
  msToWait = kCollectedWaitMs;
  GiftLastOpen = static_cast<uint64_t>(Device::NowTicks());
  reward_clock::WriteStamp(kStampKey, GiftLastOpen);
  // Needed here, because Update enables the button when ready but does not disable it while
  // waiting.
  if (RewardButton) RewardButton->interactable = false;
  reward_clock::SetAttention(AttentionObject(), false);
}

void GiftReward::GiveFreeReward() {
  GiftLastOpen = 0;
  // Stored too, so a gift the player has watched an advertisement for is not lost when the menu
  // is loaded again before it is collected.
  reward_clock::WriteStamp(kStampKey, 0);
  // This text stays, since Update rewrites the label only while the gift is waiting.
  if (RewardTimerText) RewardTimerText->text = MenuText("FreeReward");
}

GameObject* GiftReward::AttentionObject() const {
  const auto& children = transform().children();
  return children.empty() ? nullptr : &children.front()->gameObject();
}

}  // namespace kf
