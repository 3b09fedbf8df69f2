/*
 * Keeps one rewarded advertisement and one rewarded interstitial in hand and turns the end of a
 * show into a reward. A rewarded entry goes through Offer, which marks a context and shows the
 * advertisement; the close event then grants by kCloseOrder. An interstitial entry goes through
 * ShowHeldInterstitial, where the grant travels with the show and runs when the viewer earns it.
 * Load answers carry a number and end events the advertisement's address, so late ones can be told
 * from current ones. Start has to run first: without a service both loaders only drop what they
 * hold.
 */
#include "ads/AdsManager.h"

#include "ads/LocalAds.h"
#include "ads/RewardGrants.h"
#include "ads/SecondaryAdsController.h"
#include "engine/scene/Log.h"
#include "engine/scene/World.h"

namespace kf {

InstanceRef<AdsManager> AdsManager::Instance;

namespace {
using M = AdsManager;

/// The close dispatch: the first context set, in this order, is granted.
const PendingGrant<AdsManager> kCloseOrder[] = {
    {&M::isDoubleCoinsReward, [](M&) { RewardGrants::DoubleCoins(); }},
    {&M::isDoubleGiftReward, [](M&) { RewardGrants::DoubleGift(); }},
    {&M::isGamePlayReward, [](M&) { RewardGrants::GamePlayReward(); }},
    {&M::isSpinWheelReward, [](M&) { RewardGrants::Spin(); }},
    {&M::isKiteRewarded, [](M& m) { RewardGrants::Kite(m.kiteNumber); }},
    {&M::isFreeDailyReward, [](M&) { RewardGrants::FreeDailyReward(); }},
    {&M::isCoinRewarded, [](M&) { RewardGrants::Coins(); }},
    {&M::isNightDayReward, [](M&) { RewardGrants::NightDay(); }},
    {&M::isDogChaseRewarded, [](M&) { RewardGrants::DogChase(); }},
    {&M::isPetSelectRewarded, [](M& m) { RewardGrants::Pet(m.petNumber); }},
};
}  // namespace

AdsManager* AdsManager::Find(const std::string& request) {
  AdsManager* found = Instance.get();
  if (!found) Log::Info(Str("no AdsManager running; ", request, " is not requested"));
  return found;
}

// Both components go on one object because Secondary() looks for the second network with
// GetComponent.
AdsManager* AdsManager::Create(World& world) {
  GameObject* holder = world.CreateObject("AdsManager");
  auto* manager = holder->AddComponent<AdsManager>();
  holder->AddComponent<SecondaryAdsController>();
  return manager;
}

void AdsManager::Start() {
  // A later copy stops here, before it touches the service or loads anything.
  if (!KeepFirstInstance(*this, Instance)) return;
  // A service assigned before Start is kept.
  if (!service) service = &LocalAds::Current().primary();
  // Nothing waits for this callback: both loads are asked for straight away, so a service used
  // here must accept loads before it reports ready.
  service->Initialize([] {});
  CreateAndLoadRewardedAd();
  RequestRewardedInterstitial();
}

// The popup is raised here, so a caller that gets nullptr has only to skip its own call.
SecondaryAdsController* AdsManager::Secondary() {
  auto* secondary = GetComponent<SecondaryAdsController>();
  if (!secondary) {
    Log::Warning("AdsManager: no SecondaryAdsController beside it; nothing can be shown");
    RewardGrants::ShowNoAdPopup(NoAdPopup::ActiveScene);
  }
  return secondary;
}

// --- loading ---

void AdsManager::CreateAndLoadRewardedAd() {
  // Destroyed before it is let go, so that no event of the old advertisement arrives after the new
  // load begins.
  if (rewardedAd) rewardedAd->Destroy();
  rewardedAd.reset();
  if (!service) return;
  // The number ties an answer to its request. Two requests in a row get 1 and 2; when answer 1
  // arrives, 1 != 2 and its advertisement is destroyed, while answer 2 is kept.
  const int load = ++rewardedLoads_;
  service->LoadRewarded(RewardedId, AdRequest{},
                        [self = Ref<AdsManager>(this), load](std::shared_ptr<FullScreenAd> ad, const std::string& error) {
                          if (self) self->OnRewardedLoaded(load, ad, error);
                        });
}

void AdsManager::OnRewardedLoaded(int load, const std::shared_ptr<FullScreenAd>& ad, const std::string& error) {
  if (load != rewardedLoads_) {  // a newer load was asked for since: this one is not wanted
    if (ad) ad->Destroy();
    return;
  }
  // After a failed load nothing is held and no retry is started here; the next Offer runs its
  // fallback and asks again.
  if (!ad) {
    Log::Info(Str("Rewarded failed to load ", error));
    return;
  }
  Log::Info("Rewarded ad loaded !!");
  rewardedAd = ad;
  // The handlers are stored inside the advertisement, so they capture its bare address: a
  // shared_ptr there would make it keep itself alive. The address is only compared.
  const FullScreenAd* id = ad.get();
  Ref<AdsManager> self(this);
  ad->OnAdFullScreenContentClosed = [self, id] {
    if (self) self->OnRewardedClosed(id);
  };
  ad->OnAdFullScreenContentFailed = [self, id](const std::string& failure) {
    if (self) self->OnRewardedFailed(id, failure);
  };
  ad->OnAdPaid = [](const AdValue& value) {
    Log::Info(Str("Rewarded ad paid {0} {1}.", value.valueMicros, value.currencyCode));
  };
  ad->OnAdImpressionRecorded = [] { Log::Info("Rewarded ad recorded an impression."); };
  ad->OnAdClicked = [] { Log::Info("Rewarded ad was clicked."); };
  ad->OnAdFullScreenContentOpened = [] { Log::Info("Rewarded ad full screen content opened."); };
}

void AdsManager::RequestRewardedInterstitial() {
  if (_rewardedInterstitialAd) _rewardedInterstitialAd->Destroy();
  _rewardedInterstitialAd.reset();
  if (!service) return;
  // Chosen anew at each request, so a change of isTestMode counts from the next load on.
  const std::string unit = isTestMode ? service->RewardedInterstitialTestUnit() : RewardInterstitialId;
  Log::Info("Loading the rewarded interstitial ad.");
  // Counted apart from the rewarded loads, so that a new request for one kind does not make the
  // other kind's answer stale.
  const int load = ++interstitialLoads_;
  service->LoadRewardedInterstitial(
      unit, AdRequest{{RewardInterstitialKeyword}},
      [self = Ref<AdsManager>(this), load](std::shared_ptr<FullScreenAd> ad, const std::string& error) {
        if (self) self->OnInterstitialLoaded(load, ad, error);
      });
}

void AdsManager::OnInterstitialLoaded(int load, const std::shared_ptr<FullScreenAd>& ad, const std::string& error) {
  if (load != interstitialLoads_) {
    if (ad) ad->Destroy();
    return;
  }
  if (!ad) {
    Log::Error(Str("rewarded interstitial ad failed to load an ad with error : ", error));
    return;
  }
  Log::Info(Str("Rewarded interstitial ad loaded with response : ", ad->ResponseInfo()));
  _rewardedInterstitialAd = ad;
  const FullScreenAd* id = ad.get();
  Ref<AdsManager> self(this);
  // The paid event only reports: the reward comes from the earned callback of each show.
  ad->OnAdPaid = [](const AdValue& value) {
    Log::Info(Str("Rewarded interstitial ad paid ", value.valueMicros, " ", value.currencyCode, "."));
  };
  ad->OnAdImpressionRecorded = [] { Log::Info("Rewarded interstitial ad recorded an impression."); };
  ad->OnAdClicked = [] { Log::Info("Rewarded interstitial ad was clicked."); };
  ad->OnAdFullScreenContentOpened = [] { Log::Info("Rewarded interstitial ad full screen content opened."); };
  ad->OnAdFullScreenContentClosed = [self, id] {
    Log::Info("Rewarded interstitial ad full screen content closed.");
    if (self) self->OnInterstitialOver(id);
  };
  ad->OnAdFullScreenContentFailed = [self, id](const std::string& failure) {
    Log::Error(Str("Rewarded interstitial ad failed to open full screen content with error : ", failure));
    if (!self) return;
    // Read before OnInterstitialOver, which replaces the held advertisement: compared afterwards,
    // the address would no longer match and the popup would not appear.
    const bool held = self->_rewardedInterstitialAd.get() == id;
    self->OnInterstitialOver(id);
    if (held) RewardGrants::ShowNoAdPopup(NoAdPopup::ActiveScene);  // nothing was shown
  };
}

// Serves both the close and the failure to open. An event from an advertisement that is no longer
// held changes nothing, so a repeated close does not start a second load.
void AdsManager::OnInterstitialOver(const FullScreenAd* ad) {
  // A spent interstitial is never held: the next one loads at once.
  if (_rewardedInterstitialAd.get() == ad) RequestRewardedInterstitial();
}

// --- the rewarded advertisement's show and close ---

void AdsManager::Offer(std::initializer_list<Flag> sets, std::initializer_list<Flag> clears,
                       const std::function<void()>& onReady, const std::function<void()>& fallback,
                       const std::string& pickup, const char* earnedLine) {
  // The contexts change only on this path; a request that goes to the fallback leaves them as they
  // were.
  if (rewardedAd && rewardedAd->CanShowAd()) {
    for (Flag flag : clears) this->*flag = false;
    for (Flag flag : sets) this->*flag = true;
    // Runs before Show so that the value the close will need, such as rewardedString or petNumber,
    // is already in place.
    if (onReady) onReady();
    showingPickup_ = pickup;
    shown_ = rewardedAd.get();
    // The reward comes from the close; earning it only reports.
    rewardedAd->Show([earnedLine](const AdReward&) {
      // The pointer is captured, not the text: earnedLine has to outlive the show, as a string
      // literal does.
      if (earnedLine) Log::Info(earnedLine);
    });
    return;
  }
  fallback();
  CreateAndLoadRewardedAd();
}

bool AdsManager::ForgetShown(const FullScreenAd* ad) {
  // The null test matters: with nothing held and nothing shown, a null `ad` would match both
  // comparisons and the Destroy below would go through an empty pointer.
  if (!ad || rewardedAd.get() != ad || shown_ != ad) return false;
  shown_ = nullptr;
  rewardedAd->Destroy();
  rewardedAd.reset();
  return true;
}

void AdsManager::OnRewardedClosed(const FullScreenAd* ad) {
  Log::Info("Rewarded ad full screen content closed.");
  // One show, one dispatch: the advertisement is forgotten at its first close.
  if (!ForgetShown(ad)) {
    Log::Info("AdsManager: a further close of an advertisement already closed; nothing is granted");
    return;
  }
  // Taken into a local and cleared before the grant, which calls out to the components that own
  // the rewards.
  const std::string pickup = showingPickup_;
  showingPickup_.clear();
  const std::string paid = GrantFirstPending(*this, kCloseOrder, rewardedString);
  // The pickup hears that it went without unless the name paid is its own. With pickup "TipBox", a
  // `paid` of "TipBox" reports nothing, while an empty one or another pickup's name calls
  // PickupWithoutReward("TipBox").
  if (!pickup.empty() && paid != pickup) RewardGrants::PickupWithoutReward(pickup);
}

void AdsManager::OnRewardedFailed(const FullScreenAd* ad, const std::string& error) {
  Log::Error(Str("Rewarded ad failed to open full screen content with error : ", error));
  // The contexts stay pending for a later close; a pickup that asked may ask again.
  if (!ForgetShown(ad)) return;
  const std::string pickup = showingPickup_;
  showingPickup_.clear();
  if (!pickup.empty()) RewardGrants::PickupWithoutReward(pickup);
}

// --- rewarded entries ---

void AdsManager::ShowRewarded(const std::string& id) {
  // No flag is set: the context is rewardedString itself, stored when the advertisement is ready.
  // An id that is not a pickup is passed on as an empty one, so its close sends no report of a
  // missing reward.
  Offer({}, {&M::isDoubleCoinsReward, &M::isDoubleGiftReward, &M::isGamePlayReward, &M::isKiteRewarded,
             &M::isFreeDailyReward, &M::isNightDayReward, &M::isDogChaseRewarded, &M::isPetSelectRewarded},
        [this, id] { rewardedString = id; },
        [this, id] {
          if (auto* secondary = Secondary()) secondary->ShowRewardedAd(id);
        },
        RewardGrants::IsPickup(id) ? id : "");
}

void AdsManager::CoinRewardedVideo() {
  // The double rewards and the spin stand before the coins in kCloseOrder; left set, one of them
  // would be granted at this close instead.
  Offer({&M::isCoinRewarded}, {&M::isDoubleCoinsReward, &M::isDoubleGiftReward, &M::isSpinWheelReward}, {}, [this] {
    if (auto* secondary = Secondary()) secondary->ShowCoinRewardedAd();
  });
}

void AdsManager::DoubleGiftVideo() {
  Offer({&M::isDoubleGiftReward}, {&M::isSpinWheelReward, &M::isDoubleCoinsReward}, {}, [this] {
    if (auto* secondary = Secondary()) secondary->ShowGiftRewardedAd();
  });
}

void AdsManager::DoubleCoinRewardedVideo() {
  Offer({&M::isDoubleCoinsReward}, {&M::isSpinWheelReward, &M::isDoubleGiftReward}, {}, [this] {
    if (auto* secondary = Secondary()) secondary->ShowDoubleCoinRewardedAd();
  });
}

void AdsManager::SpinWheelRewardedVideo() {
  Offer({&M::isSpinWheelReward}, {&M::isDoubleCoinsReward, &M::isDoubleGiftReward}, {}, [this] {
    if (auto* secondary = Secondary()) secondary->ShowSpinPRewardedAd();
  });
}

void AdsManager::GamePlayRewardedVideo() {
  Offer({&M::isGamePlayReward}, {&M::isDoubleCoinsReward, &M::isDoubleGiftReward}, {}, [this] {
    if (auto* secondary = Secondary()) secondary->ShowGamePlayRewardedAd();
  });
}

void AdsManager::KitePurchaseRewardedVideo(int Kiteindex) {
  // Stored before Offer, so it changes on the fallback path too. The grant reads it at the close,
  // not now.
  kiteNumber = Kiteindex;
  Offer({&M::isKiteRewarded}, {&M::isDoubleCoinsReward, &M::isDoubleGiftReward, &M::isGamePlayReward}, {},
        [this, Kiteindex] { ShowKiteRewardedInterstitialAd(Kiteindex); });
}

void AdsManager::ShowFreeDailyRewardRewardedAd() {
  Offer({&M::isFreeDailyReward}, {&M::isDoubleCoinsReward, &M::isDoubleGiftReward, &M::isGamePlayReward, &M::isKiteRewarded},
        {}, [this] {
          if (auto* secondary = Secondary()) secondary->ShowFreeDailyRewardRewardedAd();
        });
}

// The fallback is the held interstitial, not the second network; if that cannot be shown either,
// the chain ends at the no-ad popup.
void AdsManager::NightDayRewardedAd() {
  Offer({&M::isNightDayReward},
        {&M::isDoubleCoinsReward, &M::isDoubleGiftReward, &M::isGamePlayReward, &M::isKiteRewarded, &M::isFreeDailyReward},
        {}, [this] { ShowNightDayInterstitialAd(); });
}

void AdsManager::DogChaseRewardedAd() {
  Offer({&M::isDogChaseRewarded},
        {&M::isDoubleCoinsReward, &M::isDoubleGiftReward, &M::isGamePlayReward, &M::isKiteRewarded, &M::isFreeDailyReward,
         &M::isNightDayReward},
        {}, [this] { ShowDogChaseInterstitialAd(); });
}

void AdsManager::PetSelectRewardedAd(int number) {
  // The number is stored only when the rewarded advertisement is ready; otherwise
  // ShowDogSelectInterstitialAd decides whether petNumber changes. The empty pickup is there to
  // reach the last argument, the line logged on earning.
  Offer({&M::isPetSelectRewarded},
        {&M::isDoubleCoinsReward, &M::isDoubleGiftReward, &M::isGamePlayReward, &M::isKiteRewarded, &M::isFreeDailyReward,
         &M::isNightDayReward, &M::isDogChaseRewarded},
        [this, number] { petNumber = number; }, [this, number] { ShowDogSelectInterstitialAd(number); }, "",
        "Give reward to player !!");
}

// --- rewarded-interstitial entries ---

bool AdsManager::ShowHeldInterstitial(std::function<void(AdsManager&)> grant) {
  // False means nothing was shown and `grant` is dropped; the caller then runs its own fallback
  // and requests a new interstitial.
  if (!_rewardedInterstitialAd || !_rewardedInterstitialAd->CanShowAd()) return false;
  // Shared, because std::function may copy the callback: all copies see the same mark, and a
  // second earned event grants nothing.
  auto granted = std::make_shared<bool>(false);
  _rewardedInterstitialAd->Show([self = Ref<AdsManager>(this), granted, grant = std::move(grant)](const AdReward&) {
    if (!self || *granted) return;
    *granted = true;
    grant(*self);
  });
  return true;
}

void AdsManager::ShowKiteRewardedInterstitialAd(int Kiteindex) {
  kiteNumber = Kiteindex;
  // The grant reads kiteNumber when the reward is earned, so it has to be set before the show and
  // still hold then.
  if (ShowHeldInterstitial([](AdsManager& m) { RewardGrants::Kite(m.kiteNumber); })) return;
  if (auto* secondary = Secondary()) secondary->ShowKiteRewardedAd(kiteNumber);
  RequestRewardedInterstitial();
}

void AdsManager::ShowNightDayInterstitialAd() {
  if (ShowHeldInterstitial([](AdsManager&) { RewardGrants::NightDay(); })) return;
  RewardGrants::ShowNoAdPopup(NoAdPopup::GamePlay);
  RequestRewardedInterstitial();
}

void AdsManager::ShowDogChaseInterstitialAd() {
  if (ShowHeldInterstitial([](AdsManager&) { RewardGrants::DogChase(); })) return;
  RewardGrants::ShowNoAdPopup(NoAdPopup::GamePlay);
  RequestRewardedInterstitial();
}

void AdsManager::ShowDogSelectInterstitialAd(int number) {
  // A pet context left pending by a failed show still needs its number. With petNumber 2 pending
  // and pet 5 asked for while nothing can be shown, the member goes to 5 and back to 2, and a
  // later close grants pet 2.
  const int previous = petNumber;
  petNumber = number;
  if (ShowHeldInterstitial([](AdsManager& m) { RewardGrants::Pet(m.petNumber); })) return;
  petNumber = previous;  // set only for a shown advertisement
  RewardGrants::ShowNoAdPopup(NoAdPopup::GamePlay);
  RequestRewardedInterstitial();
}

// Threads have no context flag and no place in kCloseOrder: in this class the interstitial's
// earned callback is the one way to this reward.
void AdsManager::ShowThreadRewardedInterstitialAd(int Threadindex) {
  threadNumber = Threadindex;
  if (ShowHeldInterstitial([](AdsManager& m) { RewardGrants::Thread(m.threadNumber); })) return;
  RequestRewardedInterstitial();
  RewardGrants::ShowNoAdPopup(NoAdPopup::ActiveScene);
}

}  // namespace kf
