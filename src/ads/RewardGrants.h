#pragma once
// What each reward context of a rewarded advertisement pays, shared by the ad manager and the
// second network, and the no-ad popups. Each grant calls its owner's operation (AdOperations);
// when the owner is not in the scene, a reward that lives in the profile or the settings store
// (coins, a spin, a kite, a thread, a pet) is written there directly, and one that needs its
// owner is skipped with a log line.
#include <cstddef>
#include <string>

namespace kf {

/// Whose no-ad popup shows: the active scene's (the menu's or the gameplay scene's), or one scene's.
enum class NoAdPopup { ActiveScene, MainMenu, GamePlay };

class RewardGrants {
 public:
  /// 500 coins, then the menu's main panel.
  static void Coins();
  /// The level-complete screen opened through the double-coins offer.
  static void DoubleCoins();
  /// The timed gift twice over.
  static void DoubleGift();
  /// The play-time reward twice over.
  static void GamePlayReward();
  static void Spin();
  /// Unlocks a kite through the shop of the active scene (the menu's or the gameplay scene's).
  static void Kite(int kite);
  static void Thread(int thread);
  static void Pet(int pet);
  /// The timed gift becomes available at once.
  static void FreeDailyReward();
  static void NightDay();
  static void DogChase();

  /// True for the reward contexts of the world's pickups: "TipBox", "MoneyBag" .. "MoneyBag3".
  static bool IsPickup(const std::string& context);
  /// The pickup's payout.
  static void Pickup(const std::string& pickup);
  /// Tells the pickup its request ended without paying it, so it can be asked again.
  static void PickupWithoutReward(const std::string& pickup);

  static void ShowNoAdPopup(NoAdPopup where);
};

/// One reward context of a controller: its flag and what granting it does.
template <class Owner>
struct PendingGrant {
  bool Owner::*flag;
  void (*grant)(Owner&);
};

/// Grants the first context of `order` that is set, clearing only its flag; with none set, the
/// pickup named in `pickup` (which is emptied). Returns the pickup paid, or "" (a flag's reward,
/// or nothing at all).
template <class Owner, size_t N>
std::string GrantFirstPending(Owner& owner, const PendingGrant<Owner> (&order)[N], std::string& pickup) {
  for (const PendingGrant<Owner>& pending : order) {
    if (!(owner.*pending.flag)) continue;
    owner.*pending.flag = false;
    pending.grant(owner);
    return "";
  }
  if (!RewardGrants::IsPickup(pickup)) return "";
  const std::string paid = pickup;
  pickup.clear();
  RewardGrants::Pickup(paid);
  return paid;
}

}  // namespace kf
