#pragma once
// The second advertising network, the ad manager's fallback, on the same surviving object. It
// shows the network's rewarded advertisement with the game paused behind it and grants the first
// pending reward context only when the viewer watched to the end; with nothing loaded it shows
// the no-ad popup. Its reward contexts are its own, apart from the ad manager's.
//
// Every show clears the loaded flag and every outcome reloads the unit and gives back the time
// scale that was in force when the show began. A start-up or load that failed is tried again by
// the next request, so a moment offline does not end the advertisements for the whole run.
#include <string>

#include "ads/SecondaryAdNetwork.h"
#include "ads/RewardGrants.h"
#include "engine/scene/Component.h"

namespace kf {

class SecondaryAdsController : public Component {
 public:
  /// The network the advertisements come from; unset at start-up, the game's local stand-in.
  SecondaryAdNetwork* network = nullptr;
  /// Asks the network for test advertisements.
  bool _testMode = false;
  std::string _gameId = "kitefield";
  std::string _adUnitRewardedId = "kitefield-second-rewarded";
  // The reward contexts.
  bool isCoinReward = false;
  bool isDoubleCoinReward = false;
  bool isGiftReward = false;
  bool isSpinReward = false;
  bool isKiteRewarded = false;
  bool isGamePlayRewarded = false;
  bool isFreeDailyReward = false;
  /// The network reported the rewarded unit loaded, and it has not been shown since.
  bool isRewardedLoaded = false;
  int kiteNumber = 0;
  /// A world pickup's context: "TipBox", "MoneyBag" .. "MoneyBag3"; empty when none.
  std::string rewardedString;

  void Start() override;

  // --- entries (the ad manager's fallbacks) ---
  void ShowCoinRewardedAd();
  void ShowRewardedAd(const std::string& id);
  void ShowDoubleCoinRewardedAd();
  void ShowGiftRewardedAd();
  void ShowKiteRewardedAd(int kiteIndex);
  void ShowSpinPRewardedAd();
  void ShowGamePlayRewardedAd();
  void ShowFreeDailyRewardRewardedAd();

  // --- what the network reports ---
  void OnInitializationComplete();
  void OnInitializationFailed(const std::string& error, const std::string& message);
  void OnAdLoaded(const std::string& unit);
  void OnAdFailedToLoad(const std::string& unit, const std::string& error, const std::string& message);
  void OnShowStart(const std::string& unit);
  void OnShowClick(const std::string& unit);
  void OnShowComplete(const std::string& unit, ShowCompletion state);
  void OnShowFailure(const std::string& unit, const std::string& error, const std::string& message);

 private:
  using Flag = bool SecondaryAdsController::*;
  /// The unit is loaded and no show of it is on.
  bool Ready() const;
  /// An entry: when ready, sets the context (`flag`, or without one `rewardedString` = `pickup`)
  /// and shows the unit; otherwise the popup, and the network is started or loaded again.
  void Offer(Flag flag, NoAdPopup popup, const std::string& pickup = "");
  /// Starts the network if it is not, loads the unit if it is and nothing is loaded or loading.
  void PrepareNetwork();
  void LoadRewarded();
  /// The end of a show, whatever its outcome: the time scale back, the unit reloaded, and the
  /// pickup that asked told when it was not the one paid.
  void EndShow(const std::string& paidPickup);

  SecondaryAdListener listener_;
  bool initialising_ = false;
  bool loading_ = false;
  bool showing_ = false;
  float timeScaleAtShow_ = 1.0f;
  std::string showingPickup_;
};

}  // namespace kf
