/*
 * Pays out rewards by calling named operations through AdOperations, whose result tells whether an
 * owner took the call. When none did, CallOrSkip logs the loss, while Coins and CallOrUnlock write
 * the reward to the profile or the settings store themselves. Spin has no owner and goes straight
 * to the profile. The functions keep no state of their own, so calling one twice pays twice,
 * except for unlocks written to the store, which just set the same key again.
 */
#include "ads/RewardGrants.h"

#include "ads/AdOperations.h"
#include "core/PlayerDataManager.h"
#include "core/SceneNames.h"
#include "engine/scene/Log.h"
#include "engine/scene/World.h"
#include "engine/storage/SettingsStore.h"

namespace kf {
namespace {
constexpr int kCoinsReward = 500;
constexpr int kTwiceOver = 2;

// Gives an empty name when there is no world.
std::string ActiveScene() {
  World* world = World::Current();
  return world ? world->activeSceneName() : std::string();
}

/// Adds like the 32-bit counter it is instead of overflowing undefined.
int Wrapped(int value, int change) {
  // Unsigned addition wraps by definition, so 2147483647 + 1 comes out as -2147483648.
  return static_cast<int>(static_cast<unsigned>(value) + static_cast<unsigned>(change));
}

/// Calls the owner's operation, or says the reward is lost for want of it.
void CallOrSkip(const std::string& operation, int argument = 0) {
  if (AdOperations::Call(operation, argument)) return;
  Log::Warning(Str("no ", operation, " in the scene: the advertisement's reward is not granted"));
}

/// Calls the owner's operation, or writes its settings-store key ("Kite" + index = 1) itself.
void CallOrUnlock(const std::string& operation, const std::string& keyPrefix, int index) {
  // The fallback must build the key that holds the unlock: prefix "Kite" and index 3 write 1 to
  // "Kite3".
  if (AdOperations::Call(operation, index)) return;
  SettingsStore::SetInt(Str(keyPrefix, index), 1);
  Log::Info(Str("no ", operation, " in the scene: ", keyPrefix, index, " is unlocked in the settings store"));
}
}  // namespace

void RewardGrants::Coins() {
  // The operation gets no amount, so kCoinsReward applies only to the fallback below. Returning
  // here keeps the coins from being added twice.
  if (AdOperations::Call("SetScore.AddCoins")) return;
  PlayerData& record = PlayerDataManager::Record();
  record.Score = Wrapped(record.Score, kCoinsReward);
  PlayerDataManager::SaveData();
  Log::Info(Str("no SetScore.AddCoins in the scene: ", kCoinsReward, " coins are added to the profile"));
}

void RewardGrants::DoubleCoins() { CallOrSkip("SPGameManager.DoubleCoins"); }
void RewardGrants::DoubleGift() { CallOrSkip("MainMenu.CollectGift", kTwiceOver); }
void RewardGrants::GamePlayReward() { CallOrSkip("GamePlayReward.CollectReward", kTwiceOver); }

void RewardGrants::Spin() {
  PlayerData& record = PlayerDataManager::Record();
  record.Spin = Wrapped(record.Spin, 1);
  // Saved at once, since no owner is called that could save the new count.
  PlayerDataManager::SaveData();
}

void RewardGrants::Kite(int kite) {
  // Any scene but the menu goes to the gameplay shop's operation. Both routes share the "Kite" key
  // if no shop answers.
  const bool menu = ActiveScene() == kMenuScene;
  CallOrUnlock(menu ? "KiteSelection.KitePurchaseAd" : "KiteShopGP.KitePurchaseAd", "Kite", kite);
}

void RewardGrants::Thread(int thread) { CallOrUnlock("KiteSelection.ThreadPurchaseAd", "Threads", thread); }
void RewardGrants::Pet(int pet) { CallOrUnlock("PetShop.UnlockNow", "UnlockedPet", pet); }
void RewardGrants::FreeDailyReward() { CallOrSkip("GiftReward.GiveFreeReward"); }
void RewardGrants::NightDay() { CallOrSkip("SPGameManager.DayNightPress"); }
void RewardGrants::DogChase() { CallOrSkip("SPGameManager.DogChasePress"); }

bool RewardGrants::IsPickup(const std::string& context) {
  // Names must match exactly; "MoneyBag4" or an empty context is no pickup.
  return context == "TipBox" || context == "MoneyBag" || context == "MoneyBag1" || context == "MoneyBag2" ||
         context == "MoneyBag3";
}

// The context doubles as the owner's name, so "MoneyBag2" calls
// "MoneyBag2.Events_onRewardedVideoAdRewardedEvent".
void RewardGrants::Pickup(const std::string& pickup) { CallOrSkip(pickup + ".Events_onRewardedVideoAdRewardedEvent"); }

void RewardGrants::PickupWithoutReward(const std::string& pickup) {
  Log::Info(Str(pickup, ": its rewarded advertisement ended without paying it"));
  AdOperations::Call(pickup + ".RewardedAdEndedWithoutReward");  // a pickup that listens waits again
}

void RewardGrants::ShowNoAdPopup(NoAdPopup where) {
  const std::string scene = ActiveScene();
  // Only ActiveScene is resolved against the scene. A caller that names MainMenu or GamePlay gets
  // that popup's operation wherever it is, and a log line if nobody answers.
  if (where == NoAdPopup::ActiveScene) {
    if (scene == kMenuScene) where = NoAdPopup::MainMenu;
    else if (scene == kGamePlayScene) where = NoAdPopup::GamePlay;
    else return;  // no other scene has a popup
  }
  const char* popup = where == NoAdPopup::MainMenu ? "MainMenu.NoAdPopUpMessage" : "SPGameManager.ShowNoAdPopup";
  if (!AdOperations::Call(popup)) Log::Info(Str("no ", popup, " in the scene: the no-ad message is not shown"));
}

}  // namespace kf
