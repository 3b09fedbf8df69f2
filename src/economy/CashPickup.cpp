/*
 * Helpers without state of their own: the pickups' value lives in the settings store, and payments
 * go to the gameplay manager.
 */
#include "economy/CashPickup.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "engine/storage/SettingsStore.h"
#include "kite/SPGameManager.h"

namespace kf {

int ReadMoneyValue(int defaultValue) {
  const int stored = SettingsStore::GetInt(kMoneyValueKey, defaultValue);
  // With a default of 200, a stored -50 reads as 200; the stored value itself is left alone.
  return stored > 0 ? stored : defaultValue;
}

// Stores the value unchecked; one of 0 or less is turned away when it is read.
void WriteMoneyValue(int value) { SettingsStore::SetInt(kMoneyValueKey, value); }

void PayPickupCoins(const std::string& pickup, int coins) {
  SPGameManager* manager = SPGameManager::instance.get();
  if (!manager) {
    Log::Warning(Str(pickup, ": no SPGameManager in the scene; ", coins, " coins are not paid"));
    return;
  }
  manager->UpdateScore(coins);
}

void ShowRewardedAd(const std::string& rewardContext) {
  Log::Info(Str(rewardContext, ": no AdsManager running; the rewarded advertisement is not requested"));
}

void ShowObject(GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace kf
