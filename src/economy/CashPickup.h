#pragma once
// What the world's cash pickups (the money bags and the tip box) share: the settings-store value
// that sets what they pay, the payment through the gameplay manager, and the rewarded
// advertisement they ask for before paying.
#include <string>

namespace kf {

class GameObject;

/// The settings-store key of the pickups' value: the bags read it as their value, the tip box as
/// its capacity, and each writes its new one after a payout (the last writer wins).
inline constexpr const char* kMoneyValueKey = "MoneyValue";

/// "MoneyValue" from the settings store. An absent key, and a value of 0 or less (which would make
/// a bag pay nothing or take coins, and a box never fill), read as `defaultValue`.
int ReadMoneyValue(int defaultValue);
void WriteMoneyValue(int value);

/// Pays `coins` through the gameplay manager's UpdateScore (its pop-up, the save, the label).
/// Without a gameplay manager in the scene it logs and pays nothing.
void PayPickupCoins(const std::string& pickup, int coins);

/// Asks the ad manager for the rewarded advertisement of a pickup's reward context ("MoneyBag",
/// "MoneyBag1" … "MoneyBag3", "TipBox"); the ad manager calls the pickup's reward operation when
/// the advertisement is over. While the game has no ad manager this logs one line and nothing is
/// shown, so the pickup stays waiting for a reward.
void ShowRewardedAd(const std::string& rewardContext);

/// Shows or hides an object that may be missing.
void ShowObject(GameObject* object, bool shown);

}  // namespace kf
