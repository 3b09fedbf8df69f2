/*
 * Offers and pays two play-time rewards, coins first and gems later. Update polls the clock every
 * frame, sets the remaining time and, while a reward is due, calls Offer, which marks the kind on
 * offer and opens the panel. CollectReward pays whichever kind is marked, and the pay methods
 * close the panel and set both the profile's flag and the component's own copy. OnEnable refills
 * those copies from the profile, so a reward recorded as paid is not offered again.
 */
#include "economy/GamePlayReward.h"

#include <cmath>
#include <cstdio>

#include "core/CoinMath.h"
#include "core/PlayerDataManager.h"
#include "core/SetScore.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Log.h"
#include "engine/scene/Time.h"
#include "economy/CashPickup.h"

namespace kf {
namespace {
constexpr int kCoinsPerUnit = 500;
constexpr int kGemsPerUnit = 5;

void Show(const Ref<GameObject>& object, bool shown) { ShowObject(object.get(), shown); }
}  // namespace

std::string PlayTimeText(float seconds) {
  // A countdown past its end (a reward on offer, not yet taken) reads 0, not a negative time.
  const float t = std::max(0.0f, seconds);
  // The cast drops the fraction before the division: 462.4 becomes 462, and 462 / 60 gives 7
  // minutes.
  const int minutes = static_cast<int>(t) / 60;
  const int rest = static_cast<int>(std::lround(std::fmod(t, 60.0f)));
  char text[32];
  std::snprintf(text, sizeof text, "%02dm : %02ds", minutes, rest);
  return text;
}

void GamePlayReward::OnEnable() {
  const PlayerData& record = PlayerDataManager::Record();
  if (record.TwintyMinRewardCollected == 1) {
    GemRewardCollected = true;
    Show(ExitRewardBtn, false);
    if (ExitPanelTimerText) ExitPanelTimerText->gameObject().SetActive(false);
  }
  if (record.FifteenMinRewardCollected == 1) CoinRewardCollected = true;
}

void GamePlayReward::Update() {
  GamePlayTime = static_cast<float>(Time::realtimeSinceStartup());
  if (TimerText) TimerText->text = "Play Time: " + PlayTimeText(GamePlayTime);
  if (!CoinRewardCollected)
    TimeLeft = TargetTime1 - GamePlayTime;
  else if (!GemRewardCollected)
    TimeLeft = TargetTime2 - GamePlayTime;
  if (ExitPanelTimerText)
    ExitPanelTimerText->text = "Wait you are about to collect Reward in just: " + PlayTimeText(TimeLeft);

  // Both bounds are strict, and the coin window ends where the gem one begins: 1000 s offers
  // coins, 2000 s offers gems even if the coins were not collected.
  if (GamePlayTime > TargetTime1 && GamePlayTime < TargetTime2 && !CoinRewardCollected)
    Offer(/*coin=*/true);
  else if (GamePlayTime > TargetTime2 && !GemRewardCollected)
    Offer(/*coin=*/false);
  else
    return;
  if (!RewardButtons.empty() && RewardButtons[0])
    if (Animator* attention = RewardButtons[0]->GetComponent<Animator>()) attention->SetEnabled(true);
}

// Runs again on each frame the reward is due, so it must stay repeatable. Setting both flags
// together keeps exactly one kind on offer.
void GamePlayReward::Offer(bool coin) {
  isCoinReward = coin;
  isGemReward = !coin;
  if (!coin) Show(GemGlow, true);
  Show(CoinGlow, true);
  Show(RewardAvailPanel, true);
  Show(CloseBtn, false);
  SetButtonsInteractable(true);
}

void GamePlayReward::CollectReward(int reward) {
  if (isCoinReward && !CoinRewardCollected) PayCoins(reward);
  if (isGemReward && !GemRewardCollected) PayGems(reward);
  // The buttons lock after any collect call; if the coin payment found no wallet, the next call of
  // Offer unlocks them.
  SetButtonsInteractable(false);
}

void GamePlayReward::PayCoins(int reward) {
  SetScore* wallet = SetScore::instance.get();
  if (!wallet) {
    Log::Warning("GamePlayReward: no SetScore in the scene; the coin reward stays on offer");
    return;
  }
  // The flag first, so the wallet's one save keeps the coins and the flag together.
  PlayerDataManager::Record().FifteenMinRewardCollected = 1;
  wallet->GiveCoins(SaturatingAdd(0, static_cast<long long>(reward) * kCoinsPerUnit));
  Show(RewardAvailPanel, false);
  Show(CloseBtn, true);
  CoinRewardCollected = true;
}

void GamePlayReward::PayGems(int reward) {
  PlayerData& record = PlayerDataManager::Record();
  // The product is formed in long long so a large reward cannot overflow int before the saturating
  // add. A reward of 2 adds 2 * 5 = 10 gems.
  record.Gems = SaturatingAdd(record.Gems, static_cast<long long>(reward) * kGemsPerUnit);
  record.TwintyMinRewardCollected = 1;
  // One save for both fields: a crash between two saves would keep the gems and offer them again.
  PlayerDataManager::SaveData();
  if (GemsText) GemsText->text = std::to_string(record.Gems);
  Show(RewardAvailPanel, false);
  Show(CloseBtn, true);
  GemRewardCollected = true;
  if (ExitPanelTimerText) ExitPanelTimerText->gameObject().SetActive(false);
  Log::Info("GamePlayReward: no GameServices running; achievements not checked");
  Show(ExitRewardBtn, false);
}

void GamePlayReward::SetButtonsInteractable(bool interactable) {
  for (const auto& holder : RewardButtons)
    if (Button* button = holder ? holder->GetComponent<Button>() : nullptr) button->interactable = interactable;
}

}  // namespace kf
