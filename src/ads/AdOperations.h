#pragma once
// How the advertising reaches the components that own the rewards and the no-ad popups: each owner
// registers its operations here by name when it starts, and the ad manager calls them by that name.
// A name no living owner has registered is simply absent, so the advertising never needs to know
// the owner's class and never reaches a destroyed one.
//
// The names the advertising calls (the argument, where there is one, is the item's index or count):
//   SetScore.AddCoins                       SPGameManager.DoubleCoins
//   MainMenu.CollectGift (2)                SPGameManager.DayNightPress
//   MainMenu.NoAdPopUpMessage               SPGameManager.DogChasePress
//   GamePlayReward.CollectReward (2)        SPGameManager.ShowNoAdPopup
//   GiftReward.GiveFreeReward               PetShop.UnlockNow (pet)
//   KiteSelection.KitePurchaseAd (kite)     KiteShopGP.KitePurchaseAd (kite)
//   KiteSelection.ThreadPurchaseAd (thread)
//   TipBox, MoneyBag, MoneyBag1, MoneyBag2, MoneyBag3:
//     <pickup>.Events_onRewardedVideoAdRewardedEvent   the pickup's advertisement paid out
//     <pickup>.RewardedAdEndedWithoutReward            its request ended without paying it (optional)
//
// An owner registers one line each, in its Start:
//   AdOperations::Register(*this, "KiteShopGP.KitePurchaseAd", [this](int kite) { KitePurchaseAd(kite); });
#include <functional>
#include <string>

#include "engine/scene/Component.h"

namespace kf {

class AdOperations {
 public:
  /// Registers `call` under `operation` for as long as `owner` lives; a later registration of the
  /// same name (the next scene's owner) replaces it.
  static void Register(Component& owner, const std::string& operation, std::function<void(int)> call);
  static void Register(Component& owner, const std::string& operation, std::function<void()> call);
  /// Runs the operation of a living owner and returns true; false, doing nothing, when there is none.
  static bool Call(const std::string& operation, int argument = 0);
};

}  // namespace kf
