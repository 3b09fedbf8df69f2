#pragma once
// The one ad manager of the game. It loads a rewarded advertisement and a rewarded interstitial,
// shows one when a screen asks for it with a reward context, and when the advertisement is over
// grants that context's reward through the component that owns it (RewardGrants). When its own
// advertisement is not ready it falls back to the rewarded interstitial or to the second network
// beside it (SecondaryAdsController); when nothing can be shown the scene's no-ad popup appears.
//
// The rewarded advertisement grants on closing, whether or not it was watched to the end, the first
// pending context in a fixed order: a context left pending by an advertisement that failed to open
// is granted by a later close. A shown advertisement is not reloaded at its close: the next request
// finds it spent, goes to the fallback and starts the reload, so every second request in a row is
// served by the fallback.
//
// It lives on an object that survives scene loads, with the second network beside it; the first
// instance wins and later copies remove themselves.
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "ads/AdService.h"
#include "engine/scene/Component.h"
#include "engine/scene/InstanceRef.h"

namespace kf {

class SecondaryAdsController;

class AdsManager : public Component {
 public:
  /// The one ad manager.
  static InstanceRef<AdsManager> Instance;
  /// The running ad manager, or nullptr after a log line saying that `request` is not made.
  static AdsManager* Find(const std::string& request);
  /// The surviving object with the ad manager and the second network beside it.
  static AdsManager* Create(World& world);

  /// The service the advertisements come from; unset at start-up, the game's local stand-in.
  AdService* service = nullptr;
  /// The loaded rewarded advertisement, forgotten at its close.
  std::shared_ptr<FullScreenAd> rewardedAd;
  std::shared_ptr<FullScreenAd> _rewardedInterstitialAd;
  /// Kite of the pending kite context (also the one the kite interstitial unlocks).
  int kiteNumber = 0;
  int threadNumber = 0;
  int petNumber = 0;
  // The reward contexts; together with `rewardedString`, the pending reward.
  bool isDoubleCoinsReward = false;
  bool isDoubleGiftReward = false;
  bool isGamePlayReward = false;
  bool isSpinWheelReward = false;
  bool isKiteRewarded = false;
  bool isFreeDailyReward = false;
  bool isCoinRewarded = false;
  bool isNightDayReward = false;
  bool isDogChaseRewarded = false;
  bool isPetSelectRewarded = false;
  /// Loads the rewarded interstitial from the service's test unit.
  bool isTestMode = false;
  std::string RewardedId = "kitefield-rewarded";
  std::string RewardInterstitialId = "kitefield-rewarded-interstitial";
  /// The keyword every rewarded-interstitial request carries.
  std::string RewardInterstitialKeyword = "kites";
  /// A world pickup's context: "TipBox", "MoneyBag" .. "MoneyBag3"; empty when none.
  std::string rewardedString;

  void Start() override;

  // --- rewarded entries ---
  /// A world pickup's advertisement.
  void ShowRewarded(const std::string& id);
  void CoinRewardedVideo();
  void DoubleGiftVideo();
  void DoubleCoinRewardedVideo();
  void SpinWheelRewardedVideo();
  void GamePlayRewardedVideo();
  void KitePurchaseRewardedVideo(int Kiteindex);
  void ShowFreeDailyRewardRewardedAd();
  void NightDayRewardedAd();
  void DogChaseRewardedAd();
  void PetSelectRewardedAd(int number);

  // --- rewarded-interstitial entries: each grants once, when the viewer has earned it ---
  void ShowKiteRewardedInterstitialAd(int Kiteindex);
  void ShowNightDayInterstitialAd();
  void ShowDogChaseInterstitialAd();
  void ShowDogSelectInterstitialAd(int number);
  void ShowThreadRewardedInterstitialAd(int Threadindex);

  /// Drops the held rewarded advertisement and loads a new one.
  void CreateAndLoadRewardedAd();
  /// Drops the held rewarded interstitial and loads a new one.
  void RequestRewardedInterstitial();

  // Only rewarded formats are shown: the interstitial and the banners do nothing.
  void ShowInterstitial() {}
  void RequestBanner() {}
  void RequestRectangleBanner() {}
  void DestroyAdaptiveBanner() {}
  void DestroyRectangleBanner() {}

 private:
  using Flag = bool AdsManager::*;
  /// A rewarded entry: when the advertisement is ready, sets and clears the contexts (and runs
  /// `onReady`) and shows it; otherwise runs the fallback and loads a new one. `pickup` names the
  /// world pickup that asks; `earnedLine` is logged when the viewer earns the reward.
  void Offer(std::initializer_list<Flag> sets, std::initializer_list<Flag> clears, const std::function<void()>& onReady,
             const std::function<void()>& fallback, const std::string& pickup = "", const char* earnedLine = nullptr);
  void OnRewardedLoaded(int load, const std::shared_ptr<FullScreenAd>& ad, const std::string& error);
  void OnRewardedClosed(const FullScreenAd* ad);
  void OnRewardedFailed(const FullScreenAd* ad, const std::string& error);
  /// Forgets the shown rewarded advertisement; false when `ad` is not the one held and shown
  /// (already forgotten: a repeated event; or never shown).
  bool ForgetShown(const FullScreenAd* ad);
  void OnInterstitialLoaded(int load, const std::shared_ptr<FullScreenAd>& ad, const std::string& error);
  void OnInterstitialOver(const FullScreenAd* ad);
  /// Shows the held rewarded interstitial if it can be shown, with `grant` run once on earning.
  bool ShowHeldInterstitial(std::function<void(AdsManager&)> grant);
  /// The second network beside this manager, or nullptr after a log line and the popup.
  SecondaryAdsController* Secondary();

  int rewardedLoads_ = 0;
  int interstitialLoads_ = 0;
  /// The rewarded advertisement on screen (compared, never used), or nullptr.
  const FullScreenAd* shown_ = nullptr;
  /// The pickup whose request the rewarded advertisement on screen serves; empty for the others.
  std::string showingPickup_;
};

}  // namespace kf
