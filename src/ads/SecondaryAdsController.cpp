/*
 * Runs one rewarded unit through a cycle of load, show and reload, and pays the reward context
 * that was set when the show was requested. Offer is the way in for every Show... entry: it
 * records the context and starts the show, and the network's reports then lead through
 * OnShowComplete or OnShowFailure to EndShow, which asks for the next load. `initialising_`,
 * `loading_` and `showing_` keep these steps from overlapping. No timer retries a failure; the
 * next request that finds nothing ready does so through PrepareNetwork.
 */
#include "ads/SecondaryAdsController.h"

#include "ads/AdsManager.h"
#include "ads/LocalAds.h"
#include "engine/scene/Log.h"
#include "engine/scene/Time.h"

namespace kf {
namespace {
using S = SecondaryAdsController;

/// What a completed advertisement grants: the first context set, in this order.
const PendingGrant<SecondaryAdsController> kCompletionOrder[] = {
    {&S::isCoinReward, [](S&) { RewardGrants::Coins(); }},
    {&S::isDoubleCoinReward, [](S&) { RewardGrants::DoubleCoins(); }},
    {&S::isGiftReward, [](S&) { RewardGrants::DoubleGift(); }},
    {&S::isSpinReward, [](S&) { RewardGrants::Spin(); }},
    {&S::isKiteRewarded, [](S& s) { RewardGrants::Kite(s.kiteNumber); }},
    {&S::isGamePlayRewarded, [](S&) { RewardGrants::GamePlayReward(); }},
    {&S::isFreeDailyReward, [](S&) { RewardGrants::FreeDailyReward(); }},
};
}  // namespace

// Fills the listener before the network can be started, because PrepareNetwork hands `listener_`
// over. A network set beforehand is kept.
void SecondaryAdsController::Start() {
  // Beside a copy of the ad manager that is on its way out, it does nothing.
  if (AdsManager* manager = GetComponent<AdsManager>(); manager && AdsManager::Instance.get() != manager) return;
  if (!network) network = &LocalAds::Current().secondary();
  // The callbacks can be held by the network for longer than this component lives, so each one
  // tests `self` before it touches the controller.
  Ref<SecondaryAdsController> self(this);
  listener_.initializationComplete = [self] {
    if (self) self->OnInitializationComplete();
  };
  listener_.initializationFailed = [self](const std::string& error, const std::string& message) {
    if (self) self->OnInitializationFailed(error, message);
  };
  listener_.loaded = [self](const std::string& unit) {
    if (self) self->OnAdLoaded(unit);
  };
  listener_.failedToLoad = [self](const std::string& unit, const std::string& error, const std::string& message) {
    if (self) self->OnAdFailedToLoad(unit, error, message);
  };
  listener_.showStarted = [self](const std::string& unit) {
    if (self) self->OnShowStart(unit);
  };
  listener_.clicked = [self](const std::string& unit) {
    if (self) self->OnShowClick(unit);
  };
  listener_.showComplete = [self](const std::string& unit, ShowCompletion state) {
    if (self) self->OnShowComplete(unit, state);
  };
  listener_.showFailed = [self](const std::string& unit, const std::string& error, const std::string& message) {
    if (self) self->OnShowFailure(unit, error, message);
  };
  // Nothing is loaded on this path. The first request that finds no advertisement ready starts the
  // load.
  if (network->IsInitialized()) {
    Log::Info("Secondary ad network already initialised.");
    return;
  }
  PrepareNetwork();
}

void SecondaryAdsController::PrepareNetwork() {
  if (!network) return;
  if (!network->IsInitialized()) {
    // Requests made during start-up end here, so Initialize is not called a second time before the
    // first call has been answered.
    if (initialising_) return;
    initialising_ = true;
    network->Initialize(_gameId, _testMode, listener_);
    return;
  }
  // A load starts only when nothing is loaded, loading or showing. During a show the reload is
  // left to EndShow.
  if (!isRewardedLoaded && !loading_ && !showing_) LoadRewarded();
}

void SecondaryAdsController::LoadRewarded() {
  // Stays set until the network reports this unit as loaded or failed; until then PrepareNetwork
  // starts no second load.
  loading_ = true;
  Log::Info(Str("Loading Ad: ", _adUnitRewardedId));
  network->Load(_adUnitRewardedId, listener_);
}

// --- entries ---

bool SecondaryAdsController::Ready() const { return network && isRewardedLoaded && !showing_; }

void SecondaryAdsController::Offer(Flag flag, NoAdPopup popup, const std::string& pickup) {
  const bool worldPickup = RewardGrants::IsPickup(pickup);
  // A refused request sets no context, so it cannot be paid by a later advertisement. A pickup is
  // told at once that it was not paid, and the network is prepared for the next try.
  if (!Ready()) {
    RewardGrants::ShowNoAdPopup(popup);
    if (worldPickup) RewardGrants::PickupWithoutReward(pickup);
    PrepareNetwork();
    return;
  }
  if (flag) this->*flag = true;
  else rewardedString = pickup;
  // All of the show's state is in place before network->Show, so the reports find it ready. The
  // time scale has to be read here, before OnShowStart sets it to 0: a game running at 0.5 goes to
  // 0 and returns to 0.5 in EndShow.
  isRewardedLoaded = false;
  showing_ = true;
  timeScaleAtShow_ = Time::timeScale();
  // Remembers who asked, apart from `rewardedString`, which is emptied when the pickup is paid. An
  // id that is no pickup leaves this empty, and nobody is told at the end.
  showingPickup_ = worldPickup ? pickup : "";
  network->Show(_adUnitRewardedId, listener_);
}

void SecondaryAdsController::ShowCoinRewardedAd() { Offer(&S::isCoinReward, NoAdPopup::ActiveScene); }

void SecondaryAdsController::ShowRewardedAd(const std::string& id) { Offer(nullptr, NoAdPopup::ActiveScene, id); }

void SecondaryAdsController::ShowDoubleCoinRewardedAd() { Offer(&S::isDoubleCoinReward, NoAdPopup::ActiveScene); }
void SecondaryAdsController::ShowGiftRewardedAd() { Offer(&S::isGiftReward, NoAdPopup::MainMenu); }

void SecondaryAdsController::ShowKiteRewardedAd(int kiteIndex) {
  // The number changes only if the show will go ahead; a refused request must not alter the kite
  // that a running show is going to unlock.
  if (Ready()) kiteNumber = kiteIndex;
  Offer(&S::isKiteRewarded, NoAdPopup::ActiveScene);
}

void SecondaryAdsController::ShowSpinPRewardedAd() { Offer(&S::isSpinReward, NoAdPopup::MainMenu); }
void SecondaryAdsController::ShowGamePlayRewardedAd() { Offer(&S::isGamePlayRewarded, NoAdPopup::MainMenu); }
void SecondaryAdsController::ShowFreeDailyRewardRewardedAd() { Offer(&S::isFreeDailyReward, NoAdPopup::MainMenu); }

// --- the network's reports ---

void SecondaryAdsController::OnInitializationComplete() {
  initialising_ = false;
  Log::Info("Secondary ad network initialisation complete.");
  // The first load follows start-up directly, without waiting for a request.
  LoadRewarded();
}

void SecondaryAdsController::OnInitializationFailed(const std::string& error, const std::string& message) {
  // Clearing this lets the next PrepareNetwork call Initialize again.
  initialising_ = false;
  Log::Error(Str("Secondary ad network initialisation failed: ", error, " - ", message));
}

void SecondaryAdsController::OnAdLoaded(const std::string& unit) {
  // Reports for other units must not mark this one as loaded.
  if (unit != _adUnitRewardedId) return;
  loading_ = false;
  Log::Info("Rewarded Ad Loaded");
  isRewardedLoaded = true;
}

void SecondaryAdsController::OnAdFailedToLoad(const std::string& unit, const std::string& error,
                                              const std::string& message) {
  // `isRewardedLoaded` stays false, so the next request gets the popup and starts another load.
  if (unit == _adUnitRewardedId) loading_ = false;
  Log::Info(Str("Error loading Ad Unit ", unit, ": ", error, " - ", message));
}

void SecondaryAdsController::OnShowStart(const std::string& unit) {
  Log::Info(Str("Secondary ad show started: ", unit));
  Time::setTimeScale(0.0f);  // the game stands still while the advertisement plays
}

void SecondaryAdsController::OnShowClick(const std::string& unit) { Log::Info(Str("Secondary ad clicked: ", unit)); }

void SecondaryAdsController::OnShowComplete(const std::string& unit, ShowCompletion state) {
  // EndShow clears `showing_`, so a repeated completion report stops here and cannot pay twice.
  if (!showing_) return;  // no show of ours is on
  std::string paid;
  // Skipped and Unknown both end the show without a grant.
  if (unit == _adUnitRewardedId && state == ShowCompletion::Completed) {
    Log::Info(Str("Secondary rewarded ad completed: ", unit));
    // `rewardedString` is considered only if none of the seven flags is set. `paid` stays empty
    // when a flag was granted.
    paid = GrantFirstPending(*this, kCompletionOrder, rewardedString);
  } else {
    Log::Info(Str("Secondary ad ended without reward: ", unit));
  }
  EndShow(paid);
}

void SecondaryAdsController::OnShowFailure(const std::string& unit, const std::string& error,
                                           const std::string& message) {
  Log::Info(Str("Error showing Ad Unit ", unit, ": ", error, " - ", message));
  // A failure may come before OnShowStart; restoring the time scale then simply sets the value
  // read in Offer.
  if (showing_) EndShow("");
}

void SecondaryAdsController::EndShow(const std::string& paidPickup) {
  // Must be cleared before PrepareNetwork below, which loads nothing while a show is on.
  showing_ = false;
  Time::setTimeScale(timeScaleAtShow_);
  // Copied and cleared before the pickup is called, so whatever the pickup does in reply finds no
  // trace of the old show.
  const std::string pickup = showingPickup_;
  showingPickup_.clear();
  // After a full view of "TipBox" both names match and nothing is sent. After a skip `paidPickup`
  // is "", so "TipBox" hears that it was not paid.
  if (!pickup.empty() && paidPickup != pickup) RewardGrants::PickupWithoutReward(pickup);
  PrepareNetwork();
}

}  // namespace kf
