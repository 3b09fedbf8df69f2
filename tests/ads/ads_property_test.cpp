// Random sequences of requests and network events against the ad manager and the second network,
// on networks the test drives by hand (loads answered, shows ended, events repeated at random):
// each show grants at most one reward however often the network repeats itself, nothing is
// granted but by a show's end, and the second network gives back the time scale it found.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <random>

#include "AdsFixture.h"
#include "engine/scene/Time.h"

namespace kf {
namespace {

/// An advertisement of the hand-driven service; the test fires its events.
class HandAd : public FullScreenAd {
 public:
  // True just until the first show, destruction or expiry, so one advertisement can be shown once
  // at most.
  bool CanShowAd() const override { return !shown && !destroyed && !expired; }
  // Stores the earned callback instead of calling it; the test fires it later, once, twice or not
  // at all.
  void Show(std::function<void(const AdReward&)> onEarned) override {
    shown = true;
    earned = std::move(onEarned);
  }
  void Destroy() override { destroyed = true; }
  std::string ResponseInfo() const override { return "by hand"; }

  // ended is the test's own mark and plays no part in CanShowAd; it tells a first closing from a
  // repeated one.
  bool shown = false, destroyed = false, expired = false, ended = false;
  std::function<void(const AdReward&)> earned;
};

// Queues each load request and answers none by itself, so the step loop decides when, in what
// order and with what result a load comes back.
class HandService : public AdService {
 public:
  struct Load {
    bool interstitial;
    AdLoaded answer;
  };
  // Start-up completes inside the call, so delays and failures come from the load answers alone.
  void Initialize(std::function<void()> onComplete) override {
    if (onComplete) onComplete();
  }
  void LoadRewarded(const std::string&, const AdRequest&, AdLoaded onLoaded) override {
    loads.push_back({false, std::move(onLoaded)});
  }
  void LoadRewardedInterstitial(const std::string&, const AdRequest&, AdLoaded onLoaded) override {
    loads.push_back({true, std::move(onLoaded)});
  }
  std::string RewardedInterstitialTestUnit() const override { return "test"; }

  std::vector<Load> loads;
  /// Every advertisement handed out, by kind.
  std::vector<std::shared_ptr<HandAd>> rewarded, interstitials;
};

// Records what the controller asks of it and keeps the listener passed last; case 5 of the step
// loop sends the events through that listener.
class HandNetwork : public SecondaryAdNetwork {
 public:
  bool IsInitialized() const override { return initialized; }
  void Initialize(const std::string&, bool, const SecondaryAdListener& l) override {
    listener = l;
    initPending = true;
  }
  // Holds one waiting unit: a second request before the answer replaces the first.
  void Load(const std::string& unit, const SecondaryAdListener& l) override {
    listener = l;
    loadPending = unit;
  }
  // Notes the time scale at the moment of the call, before any event is sent, as the value the
  // controller must have restored when the show ends. The third field is taken from loaded before
  // it is cleared, so a show with nothing loaded is marked to fail.
  void Show(const std::string& unit, const SecondaryAdListener& l) override {
    listener = l;
    shows.push_back({unit, Time::timeScale(), !loaded, false});
    loaded = false;
  }
  // One entry per Show call, in order. Entries are not removed, so the size of the list is the
  // number of shows so far.
  struct Shown {
    std::string unit;
    float timeScale;
    bool failsAtOnce;
    bool ended;
  };
  bool initialized = false, initPending = false, loaded = false;
  std::string loadPending;
  std::vector<Shown> shows;
  SecondaryAdListener listener;
};

/// Every operation a reward can call, counted; the popups and "not paid" notes are no rewards.
const char* const kRewardOperations[] = {
    "SetScore.AddCoins", "SPGameManager.DoubleCoins", "MainMenu.CollectGift", "GamePlayReward.CollectReward",
    "GiftReward.GiveFreeReward", "SPGameManager.DayNightPress", "SPGameManager.DogChasePress", "PetShop.UnlockNow",
    "KiteSelection.KitePurchaseAd", "KiteShopGP.KitePurchaseAd", "KiteSelection.ThreadPurchaseAd",
    "TipBox.Events_onRewardedVideoAdRewardedEvent", "MoneyBag.Events_onRewardedVideoAdRewardedEvent",
    "MoneyBag1.Events_onRewardedVideoAdRewardedEvent", "MoneyBag2.Events_onRewardedVideoAdRewardedEvent",
    "MoneyBag3.Events_onRewardedVideoAdRewardedEvent"};
// Owned so that the calls find a receiver, but left out of Grants(): a popup or a "not paid" note
// must not count as a reward.
const char* const kOtherOperations[] = {"MainMenu.NoAdPopUpMessage", "SPGameManager.ShowNoAdPopup",
                                        "TipBox.RewardedAdEndedWithoutReward", "MoneyBag.RewardedAdEndedWithoutReward",
                                        "MoneyBag1.RewardedAdEndedWithoutReward",
                                        "MoneyBag2.RewardedAdEndedWithoutReward",
                                        "MoneyBag3.RewardedAdEndedWithoutReward"};
// "Nothing" has no operation in either table, so a request can also name a pickup that nobody
// answers for.
const char* const kPickups[] = {"TipBox", "MoneyBag", "MoneyBag1", "MoneyBag2", "MoneyBag3", "Nothing"};

class AdsPropertyTest : public test::GameTest {
 protected:
  // One owner object stands in for every shop, menu and pickup, so a reward is seen as a counted
  // call and no real scene is needed.
  void SetUp() override {
    owners = world().CreateObject("Owners")->AddComponent<test::FakeOwners>();
    for (const char* operation : kRewardOperations) owners->Own(operation);
    for (const char* operation : kOtherOperations) owners->Own(operation);
  }
  // Running total over the whole test, not per sequence. A spin is written straight to the player
  // record, so it is read from there; the other rewards are counted calls. Callers compare two
  // readings: 7 before a step and 8 after it mean one reward.
  int Grants() const {
    int total = PlayerDataManager::Record().Spin;
    for (const char* operation : kRewardOperations) total += static_cast<int>(owners->Count(operation));
    return total;
  }
  /// A fresh ad manager and second network on fresh hand-driven networks.
  void Fresh() {
    // The old manager must be gone, a frame later, before the next is created, because an ad
    // manager that finds an earlier one alive is removed.
    if (AdsManager* old = AdsManager::Instance.get()) world().Destroy(&old->gameObject());
    Frames(1);
    // Both are reset in place once the old manager is gone, so no load, show or listener of the
    // last sequence carries over.
    service = HandService{};
    network = HandNetwork{};
    AdsManager* ads = AdsManager::Create(world());
    // The hand-driven networks are put in before the next frame runs, so the start-up in that
    // frame already goes to them.
    ads->service = &service;
    ads->GetComponent<SecondaryAdsController>()->network = &network;
    Frames(1);
  }
  // Maps 0 to 15 to the sixteen entry points, 15 through the default branch. The index chooses the
  // pickup in case 0 and is the kite, pet or thread number where the request takes one.
  void Request(AdsManager& ads, int which, int index) {
    switch (which) {
      case 0: ads.ShowRewarded(kPickups[index % 6]); break;
      case 1: ads.CoinRewardedVideo(); break;
      case 2: ads.DoubleGiftVideo(); break;
      case 3: ads.DoubleCoinRewardedVideo(); break;
      case 4: ads.SpinWheelRewardedVideo(); break;
      case 5: ads.GamePlayRewardedVideo(); break;
      case 6: ads.KitePurchaseRewardedVideo(index); break;
      case 7: ads.ShowFreeDailyRewardRewardedAd(); break;
      case 8: ads.NightDayRewardedAd(); break;
      case 9: ads.DogChaseRewardedAd(); break;
      case 10: ads.PetSelectRewardedAd(index); break;
      case 11: ads.ShowKiteRewardedInterstitialAd(index); break;
      case 12: ads.ShowNightDayInterstitialAd(); break;
      case 13: ads.ShowDogChaseInterstitialAd(); break;
      case 14: ads.ShowDogSelectInterstitialAd(index); break;
      default: ads.ShowThreadRewardedInterstitialAd(index); break;
    }
  }

  test::FakeOwners* owners = nullptr;
  HandService service;
  HandNetwork network;
};

TEST_F(AdsPropertyTest, EachShowGrantsAtMostOnceAndNothingIsGrantedWithoutOne) {
  // The seed is fixed, so a failing sequence number can be run again with the same library. Adding
  // or removing a pick() shifts everything drawn after it.
  std::mt19937 random(20261223);
  // Gives 0 to n - 1, both ends included, so n must be at least 1; the caller that passes a list
  // size checks for an empty list first.
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  // Ten thousand sequences would flood the output; the echo is switched back on after the loop.
  Log::SetEcho(false);
  int rewardEvents = 0, granted = 0;
  for (int sequence = 0; sequence < 10000; ++sequence) {
    SCOPED_TRACE(Str("sequence ", sequence));
    Fresh();
    AdsManager& ads = *AdsManager::Instance;
    // Starts half the sequences paused, so giving the time scale back cannot be passed by simply
    // setting it to 1.
    Time::setTimeScale(pick(2) ? 1.0f : 0.0f);
    // Grants per show: by advertisement; the second network names only its unit, so its shows
    // are counted together.
    std::map<const HandAd*, int> byAd;
    int bySecondary = 0;
    for (int step = 0; step < 24 && !HasFailure(); ++step) {
      const int before = Grants();
      // Stays null, as showOf stays -1, unless this step sends an event that may pay; the checks
      // after the switch then demand a gain of exactly 0.
      const HandAd* rewardOf = nullptr;  // the show a reward event belongs to
      long showOf = -1;
      // Cases 0 and 1 are both requests, so two steps in seven ask for an advertisement and the
      // other five move the networks on.
      switch (pick(7)) {
        case 0:
        case 1: Request(ads, pick(16), pick(6)); break;
        case 2:  // the service answers a load
          if (!service.loads.empty()) {
            const size_t i = static_cast<size_t>(pick(static_cast<int>(service.loads.size())));
            // Copied out and erased before it is answered, because the answer may request another
            // load, and growing the vector would invalidate a reference into it.
            HandService::Load load = service.loads[i];
            service.loads.erase(service.loads.begin() + static_cast<long>(i));
            if (pick(4) == 0) {
              load.answer(nullptr, "no fill");
            } else {
              auto ad = std::make_shared<HandAd>();
              (load.interstitial ? service.interstitials : service.rewarded).push_back(ad);
              load.answer(ad, "");
            }
          }
          break;
        case 3: {  // a shown rewarded advertisement closes (sometimes once more) or fails to open
          for (auto& ad : service.rewarded) {
            // Passes over advertisements not shown or already destroyed. One that has ended is
            // taken again half the time, which is how a repeated close arises.
            if (!ad->shown || ad->destroyed || (ad->ended && pick(2))) continue;
            // Only a first ending can be a failure, one time in five; a repeat is another close.
            const bool fails = !ad->ended && pick(5) == 0;
            ad->ended = true;
            if (fails) {
              // rewardOf is left null here, so a reward given on a failed opening is reported as
              // granted without a show ending.
              if (ad->OnAdFullScreenContentFailed) ad->OnAdFullScreenContentFailed("by hand");
            } else if (ad->OnAdFullScreenContentClosed) {
              rewardOf = ad.get();
              ad->OnAdFullScreenContentClosed();
            }
            break;
          }
          break;
        }
        case 4: {  // a shown interstitial is earned (sometimes twice), then closes or fails
          for (auto& ad : service.interstitials) {
            if (!ad->shown || ad->destroyed || ad->ended) continue;
            // Two times in three the reward is earned. Otherwise rewardOf stays null, and the
            // close below must grant nothing.
            if (ad->earned && pick(3)) {
              rewardOf = ad.get();
              ad->earned({"coins", 1});
              // Both calls and the close fall in one step, so together they may raise the total by
              // 1 at most.
              if (pick(2)) ad->earned({"coins", 1});
            }
            ad->ended = true;
            if (pick(4) == 0) {
              if (ad->OnAdFullScreenContentFailed) ad->OnAdFullScreenContentFailed("by hand");
            } else if (ad->OnAdFullScreenContentClosed) {
              ad->OnAdFullScreenContentClosed();
            }
            break;
          }
          break;
        }
        case 5: {  // the second network starts, loads, or ends a show (sometimes twice)
          SecondaryAdListener& l = network.listener;
          // Start-up is answered first, then a waiting load, and only with neither waiting does a
          // show end, so one step sends the events of one stage.
          if (network.initPending) {
            network.initPending = false;
            network.initialized = pick(3) != 0;
            if (network.initialized) l.initializationComplete();
            else l.initializationFailed("by hand", "offline");
          } else if (!network.loadPending.empty()) {
            const std::string unit = network.loadPending;
            // Cleared before the listener is told, since it may ask for the next load at once;
            // clearing afterwards would wipe out that request.
            network.loadPending.clear();
            network.loaded = pick(3) != 0;
            if (network.loaded) l.loaded(unit);
            else l.failedToLoad(unit, "by hand", "no fill");
          } else {
            for (size_t i = 0; i < network.shows.size(); ++i) {
              HandNetwork::Shown& show = network.shows[i];
              if (show.ended && pick(2)) continue;
              const bool repeat = show.ended;
              show.ended = true;
              // 0 is watched to the end, 1 skipped, 2 unknown and 3 failed. A show made with
              // nothing loaded can only fail.
              const int how = show.failsAtOnce ? 3 : pick(4);
              if (how == 3) {
                l.showFailed(show.unit, "by hand", "failed");
              } else {
                if (!repeat) l.showStarted(show.unit);
                rewardOf = nullptr;
                showOf = static_cast<long>(i);
                l.showComplete(show.unit, how == 0 ? ShowCompletion::Completed
                                                   : how == 1 ? ShowCompletion::Skipped : ShowCompletion::Unknown);
              }
              // Checked on the first ending only: by the time an ending is repeated, another show
              // may hold the time scale.
              if (!repeat) {
                EXPECT_EQ(Time::timeScale(), show.timeScale) << "the second network did not give the time scale back";
              }
              break;
            }
          }
          break;
        }
        default:  // the service lets a loaded advertisement expire
          // Only rewarded advertisements not yet shown expire, each with an even chance, so a
          // request can meet one that was loaded but can no longer be shown.
          for (auto& ad : service.rewarded)
            if (!ad->shown && pick(2)) ad->expired = true;
          break;
      }
      const int gained = Grants() - before;
      if (rewardOf) byAd[rewardOf] += gained;
      if (showOf >= 0) bySecondary += gained;
      // The events name only a unit, so this bounds the sum: after three shows, no more than three
      // rewards, whichever show each came from.
      EXPECT_LE(bySecondary, static_cast<int>(network.shows.size())) << "the second network granted more than it showed";
      if (rewardOf || showOf >= 0) {
        ++rewardEvents;
        granted += gained;
        EXPECT_LE(gained, 1) << "one event granted several rewards";
      } else {
        EXPECT_EQ(gained, 0) << "a reward was granted without a show ending";
      }
    }
    // Adds up all steps of the sequence, so a close that pays in one step and again in a later one
    // is caught, though each step alone gained only 1.
    for (const auto& [ad, count] : byAd) EXPECT_LE(count, 1) << "an advertisement granted more than once";
    // Leaves the loop rather than the test, so the echo is still restored below.
    if (HasFailure()) break;
  }
  Log::SetEcho(true);
  // The sequences reach the rewards at all.
  std::printf("%d reward events, %d rewards granted\n", rewardEvents, granted);
  // Guards against passing with nothing tested: if requests stopped reaching the networks, the
  // checks above would hold trivially.
  EXPECT_GT(rewardEvents, 3000);
  EXPECT_GT(granted, rewardEvents / 3);
}

}  // namespace
}  // namespace kf
