// Rewarded advertisements end to end on the local networks, headless: what each request shows,
// what each outcome grants, the fallbacks, the reloads and the no-ad popups.
#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "engine/scene/Time.h"

namespace kf {
namespace {

using test::AdsTest;

// The part before the dot names the object and the rest its operation. Tests that own these names
// count the calls without needing a real money bag.
const char* const kBagPaid = "MoneyBag.Events_onRewardedVideoAdRewardedEvent";
const char* const kBagUnpaid = "MoneyBag.RewardedAdEndedWithoutReward";

// Follows the balance through three requests, 500 coins each: 500 from the ad manager, 1000 after
// the second network, 1500 from the ad manager again once its reload has arrived. isCoinReward on
// the second network tells which of the two is serving.
TEST_F(AdsTest, TwoCoinRequestsInARowTheSecondOnTheSecondNetwork) {
  Open(kMenuScene);
  ads().CoinRewardedVideo();
  EXPECT_TRUE(CardUp());
  EXPECT_FALSE(secondary().isCoinReward) << "the first request is the ad manager's own";
  Seconds(kWatch);
  EXPECT_FALSE(CardUp());
  EXPECT_EQ(record().Score, 500);
  EXPECT_EQ(RunScript("expect text bestScoreLabel \"500\""), "") << "the coins reward shows the plain balance";

  ads().CoinRewardedVideo();  // the shown advertisement is spent: the second network serves it
  EXPECT_TRUE(CardUp());
  EXPECT_TRUE(secondary().isCoinReward);
  Seconds(kWatch);
  EXPECT_EQ(record().Score, 1000);
  // The context is cleared with the payment, so a later ending on the second network cannot pay
  // the coins again.
  EXPECT_FALSE(secondary().isCoinReward);

  Seconds(kLoad);  // the second request started the reload: the third is the ad manager's again
  ASSERT_TRUE(ads().rewardedAd && ads().rewardedAd->CanShowAd());
  ads().CoinRewardedVideo();
  EXPECT_FALSE(secondary().isCoinReward);
  Seconds(kWatch);
  EXPECT_EQ(record().Score, 1500);
}

// The first request spends the ad manager's advertisement and pays 500. The second finds both
// networks empty, so no card opens, the popup appears and the balance stays at 500.
TEST_F(AdsTest, WithNothingOnTheSecondNetworkTheSecondRequestShowsTheMenusPopup) {
  Open(kMenuScene, "ad secondary unready");
  ads().CoinRewardedVideo();
  Seconds(kWatch);
  ads().CoinRewardedVideo();
  EXPECT_FALSE(CardUp());
  EXPECT_EQ(RunScript("expect active NoAdPopUpMessage\npress CloseNoAdPopUp\nexpect inactive NoAdPopUpMessage"), "");
  EXPECT_EQ(record().Score, 500);
}

// A spin left pending by an advertisement that failed to open survives a money-bag request: the
// money bag's close grants the spin, and the bag, told it was not paid, stays pending.
TEST_F(AdsTest, APendingContextIsGrantedByALaterCloseInTheFixedOrder) {
  Open(kGamePlayScene, "ad rewarded fail\nad secondary unready");
  owners->Own(kBagPaid);
  owners->Own(kBagUnpaid);
  ads().SpinWheelRewardedVideo();
  Frames(2);
  EXPECT_EQ(record().Spin, 0);
  // The context outlives the failed opening, which is what lets a later close grant the spin.
  EXPECT_TRUE(ads().isSpinWheelReward);
  EXPECT_TRUE(Log::Contains("Rewarded ad failed to open full screen content with error : "));

  ads().ShowRewarded("MoneyBag");  // spent: the second network has nothing either
  EXPECT_TRUE(Shown("NoAdPopUpMessage"));
  EXPECT_EQ(owners->Count(kBagUnpaid), 1u);
  // Hidden by hand so that a later popup check cannot be satisfied by this one.
  Hide("NoAdPopUpMessage");
  Seconds(kLoad);

  // The reload has arrived, so this show is the ad manager's. Its close finds two contexts
  // waiting, the old spin and the bag, and grants only the spin, because the spin comes first in
  // the order.
  ads().ShowRewarded("MoneyBag");
  Seconds(kWatch);
  EXPECT_EQ(record().Spin, 1);
  EXPECT_FALSE(ads().isSpinWheelReward);
  EXPECT_EQ(owners->Count(kBagPaid), 0u);
  // One note came from the request with nothing to show and one from the close that paid the spin
  // instead. rewardedString is still set, so the bag remains next in line.
  EXPECT_EQ(owners->Count(kBagUnpaid), 2u);
  EXPECT_EQ(ads().rewardedString, "MoneyBag");
}

TEST_F(AdsTest, OneShowGivesAtMostOneCloseDispatch) {
  Open(kMenuScene);
  owners->Own("GamePlayReward.CollectReward");
  ads().isSpinWheelReward = true;  // pending from earlier
  // Keeps the advertisement alive after the manager lets go of it, so that its close can be fired
  // a second time below.
  std::shared_ptr<FullScreenAd> shown = ads().rewardedAd;
  ads().GamePlayRewardedVideo();
  Seconds(kWatch);
  EXPECT_EQ(owners->Arguments("GamePlayReward.CollectReward"), std::vector<int>{2});
  // Asserted because calling an empty std::function throws, which would hide what the test is
  // after.
  ASSERT_TRUE(shown->OnAdFullScreenContentClosed);
  shown->OnAdFullScreenContentClosed();  // the network closes the same advertisement again
  EXPECT_EQ(record().Spin, 0) << "a second close granted the next pending context";

  ads().CreateAndLoadRewardedAd();
  Seconds(kLoad);
  // The spin is still pending, so a close accepted without a show would raise Spin to 1 here.
  ads().rewardedAd->OnAdFullScreenContentClosed();  // a close of one never shown
  EXPECT_EQ(record().Spin, 0);
  EXPECT_TRUE(ads().isSpinWheelReward);
}

TEST_F(AdsTest, AMoneyBagClosedEarlyStillPaysOnTheFirstNetworkOnly) {
  Open(kGamePlayScene);
  owners->Own(kBagPaid);
  owners->Own(kBagUnpaid);
  ads().ShowRewarded("MoneyBag");
  EXPECT_EQ(RunScript("press AdCardClose\nframes 1"), "");
  EXPECT_EQ(owners->Count(kBagPaid), 1u) << "the ad manager grants on closing, watched or not";
  // An empty string means no pickup is waiting; it is cleared together with the payment.
  EXPECT_EQ(ads().rewardedString, "");

  ads().ShowRewarded("MoneyBag");  // the second network: a skip pays nothing and says so
  EXPECT_EQ(RunScript("press AdCardClose\nframes 1"), "");
  EXPECT_EQ(owners->Count(kBagPaid), 1u);
  EXPECT_EQ(owners->Count(kBagUnpaid), 1u);
  // After a skip the name stays on the second network, unlike the ad manager's after a paid close.
  EXPECT_EQ(secondary().rewardedString, "MoneyBag");
}

// One row of the table below: the time scale before the request, how the second network ends the
// show, and whether the reward panel is then expected.
struct TimeScaleCase {
  float before;
  const char* outcome;
  bool granted;
};

// The double-coins offer sits on the result panel, where the game is paused: an advertisement on
// the second network gives back whatever time scale it found, however it ends, and reloads.
TEST_F(AdsTest, TheSecondNetworkGivesBackTheTimeScaleAndReloadsAfterEveryOutcome) {
  // With the ad manager's advertisement unavailable, each request in the loop goes to the second
  // network.
  Open(kGamePlayScene, "ad rewarded unready");
  // Both time scales against all three outcomes. Starting from 0 catches a controller that resumes
  // the game by writing 1; starting from 1 catches one that leaves it paused.
  for (const TimeScaleCase& c : {TimeScaleCase{0.0f, "complete", true}, TimeScaleCase{0.0f, "skip", false},
                                 TimeScaleCase{0.0f, "fail", false}, TimeScaleCase{1.0f, "complete", true},
                                 TimeScaleCase{1.0f, "skip", false}, TimeScaleCase{1.0f, "fail", false}}) {
    SCOPED_TRACE(Str("time scale ", c.before, ", ", c.outcome));
    // The panel may still be up from a case that paid, and would then pass for a reward of this
    // one.
    Hide("GameCompleteMenu");
    // Relies on the reload at the end of the round before, so the rows cannot be run without that
    // wait.
    ASSERT_TRUE(secondary().isRewardedLoaded);
    ASSERT_EQ(RunScript(Str("ad secondary ", c.outcome)), "");
    Time::setTimeScale(c.before);
    manager().DoubleCoinsAd();
    EXPECT_FALSE(secondary().isRewardedLoaded) << "a show spends the loaded advertisement";
    // A failed show puts up no card, so there is nothing for the game to stand still behind.
    if (std::string(c.outcome) != "fail") {
      EXPECT_EQ(Time::timeScale(), 0.0f) << "the game runs on behind the card";
    }
    // The card has to reach its end while game time is stopped, so its countdown cannot depend on
    // the time scale.
    Seconds(kWatch);
    EXPECT_EQ(Time::timeScale(), c.before);
    EXPECT_EQ(Shown("GameCompleteMenu"), c.granted);
    Seconds(kLoad);
    EXPECT_TRUE(secondary().isRewardedLoaded) << "not reloaded after the advertisement";
  }
}

TEST_F(AdsTest, StartUpAndLoadsAreTriedAgainAfterBeingOffline) {
  Open(kMenuScene, "net off");
  EXPECT_TRUE(Log::Contains("Secondary ad network initialisation failed"));
  // A request made offline ends in the popup and pays nothing, which the final balance confirms.
  ads().CoinRewardedVideo();
  EXPECT_TRUE(Shown("NoAdPopUpMessage"));
  Hide("NoAdPopUpMessage");

  ASSERT_EQ(RunScript("net on"), "");
  ads().CoinRewardedVideo();  // still nothing now, but both networks try again
  EXPECT_TRUE(Shown("NoAdPopUpMessage"));
  Hide("NoAdPopUpMessage");
  // Two load times, because the second network failed to start while offline and has to initialise
  // before it can load.
  Seconds(kLoad * 2);
  EXPECT_TRUE(secondary().isRewardedLoaded);

  ads().CoinRewardedVideo();
  EXPECT_FALSE(secondary().isCoinReward) << "the ad manager's reload did not come";
  Seconds(kWatch);
  ads().CoinRewardedVideo();
  EXPECT_TRUE(secondary().isCoinReward);
  Seconds(kWatch);
  // Two paid requests of 500 each; the two that ended in popups added nothing.
  EXPECT_EQ(record().Score, 1000);
}

// A thread request with nothing loaded shows the popup but also starts a load, so the same request
// succeeds after the wait. The unlock is read from the settings, since no shop is owned here.
TEST_F(AdsTest, TheThreadRequestShowsThePopupWhenNothingIsReadyAndUnlocksOnce) {
  Open(kMenuScene, "ad interstitial unready");
  ads().ShowThreadRewardedInterstitialAd(2);
  EXPECT_TRUE(Shown("NoAdPopUpMessage"));
  EXPECT_FALSE(CardUp());
  Hide("NoAdPopUpMessage");

  ASSERT_EQ(RunScript("ad interstitial ready"), "");
  Seconds(kLoad);  // the request started a load
  ads().ShowThreadRewardedInterstitialAd(2);
  EXPECT_TRUE(CardUp());
  Seconds(kWatch);
  EXPECT_EQ(RunScript("expect setting Threads2 1\nexpect setting Kite0 absent"), "")
      << "the interstitial's revenue unlocked a kite";
  EXPECT_TRUE(Log::Contains("Rewarded interstitial ad paid 12000 USD."));
  Seconds(kLoad);
  EXPECT_TRUE(ads()._rewardedInterstitialAd && ads()._rewardedInterstitialAd->CanShowAd())
      << "the spent interstitial was not replaced";
}

// Kites unlock through the shop of the scene they are won in, whichever network serves them, once
// through the interstitial; the night-day interstitial unlocks none.
TEST_F(AdsTest, AKiteUnlocksThroughTheShopOfItsSceneOnce) {
  const char* const menuShop = "KiteSelection.KitePurchaseAd";
  const char* const gameShop = "KiteShopGP.KitePurchaseAd";
  Open(kMenuScene);
  owners->Own(menuShop);
  ads().KitePurchaseRewardedVideo(4);
  Seconds(kWatch);
  // The first request spent the rewarded advertisement, so kite 5 takes another path than kite 4
  // and must reach the same shop.
  ads().KitePurchaseRewardedVideo(5);  // spent: the kite interstitial
  EXPECT_TRUE(CardUp());
  Seconds(kWatch);
  EXPECT_EQ(owners->Arguments(menuShop), (std::vector<int>{4, 5}));

  Enter(kGamePlayScene);
  owners->Own(gameShop);
  // The menu's shop is owned here too, so a kite sent to the wrong shop would be counted, not
  // lost; the last check expects 0.
  owners->Own(menuShop);
  Seconds(kLoad);
  manager().KitePurchaseAd(6);
  Seconds(kWatch);
  EXPECT_EQ(owners->Arguments(gameShop), std::vector<int>{6});
  // Compared with its earlier value because the reward flips day and night.
  const bool dayBefore = manager().day();
  manager().NightDayAd();  // spent: the night-day interstitial
  Seconds(kWatch);
  EXPECT_NE(manager().day(), dayBefore);
  // The list still holds only kite 6: the interstitial just watched served the night-day request
  // and must not unlock a kite as well.
  EXPECT_EQ(owners->Arguments(gameShop), std::vector<int>{6});

  // Closes both of the ad manager's paths, leaving the second network as the only way to win kite
  // 7.
  ASSERT_EQ(RunScript("ad rewarded unready\nad interstitial unready"), "");
  manager().KitePurchaseAd(7);  // neither the advertisement nor the interstitial: the second network
  EXPECT_TRUE(secondary().isKiteRewarded);
  Seconds(kWatch);
  EXPECT_EQ(owners->Arguments(gameShop), (std::vector<int>{6, 7}));
  EXPECT_EQ(owners->Count(menuShop), 0u);
}

// No shop is owned in this test, so each unlock has to fall back to the settings. A reward without
// such a fallback, like the menu's gift, is logged and dropped.
TEST_F(AdsTest, WithoutItsShopAKiteThreadOrPetIsWrittenToTheSettingsAndOtherRewardsAreSkipped) {
  Open(kGamePlayScene);
  ads().KitePurchaseRewardedVideo(8);
  Seconds(kWatch);
  ads().ShowThreadRewardedInterstitialAd(3);
  Seconds(kWatch);
  // The kite request spent the rewarded advertisement; loading a new one keeps the pet request on
  // the ad manager.
  ads().CreateAndLoadRewardedAd();
  Seconds(kLoad);
  ads().PetSelectRewardedAd(2);
  Seconds(kWatch);
  EXPECT_EQ(RunScript("expect setting Kite8 1\nexpect setting Threads3 1\nexpect setting UnlockedPet2 1"), "");
  EXPECT_TRUE(Log::Contains("Give reward to player !!"));
  ads().DoubleGiftVideo();  // on the second network; the menu's gift is not in this scene
  Seconds(kWatch);
  EXPECT_TRUE(Log::Contains("no MainMenu.CollectGift in the scene"));
  EXPECT_EQ(record().Gems, 0);
}

TEST_F(AdsTest, TheChaseButtonSendsTheDogAfterItsAdvertisement) {
  Open(kGamePlayScene);
  manager().CheckForChaseBtn();
  // The wait of 5.1 s runs just past the card's five-second countdown, so the advertisement has
  // ended when the button is expected to be gone.
  EXPECT_EQ(RunScript("press DogChaseBtn\nexpect active AdCard\nwait 5.1\nexpect inactive DogChaseBtn"), "");
}

TEST_F(AdsTest, OfflineEveryRequestEndsInTheScenesPopupAndThePickupIsToldSo) {
  Open(kMenuScene, "net off");
  using Entry = void (*)(AdsManager&);
  // The lambdas capture nothing, so they convert to plain function pointers and can sit in an
  // array.
  const Entry menuEntries[] = {
      [](AdsManager& a) { a.CoinRewardedVideo(); },         [](AdsManager& a) { a.DoubleGiftVideo(); },
      [](AdsManager& a) { a.SpinWheelRewardedVideo(); },    [](AdsManager& a) { a.GamePlayRewardedVideo(); },
      [](AdsManager& a) { a.KitePurchaseRewardedVideo(1); }, [](AdsManager& a) { a.ShowFreeDailyRewardRewardedAd(); },
      [](AdsManager& a) { a.ShowThreadRewardedInterstitialAd(1); },
  };
  const Entry gameEntries[] = {
      [](AdsManager& a) { a.DoubleCoinRewardedVideo(); },  [](AdsManager& a) { a.NightDayRewardedAd(); },
      [](AdsManager& a) { a.DogChaseRewardedAd(); },       [](AdsManager& a) { a.PetSelectRewardedAd(3); },
      [](AdsManager& a) { a.KitePurchaseRewardedVideo(2); }, [](AdsManager& a) { a.ShowRewarded("TipBox"); },
  };
  // Runs each request on its own and hides the popup afterwards, so every popup seen belongs to
  // the request just made.
  auto check = [&](const Entry* entries, size_t count) {
    for (size_t i = 0; i < count; ++i) {
      SCOPED_TRACE(Str(world().activeSceneName(), " request ", i));
      entries[i](ads());
      // Waiting a load time before looking also catches a card that opens late, after the failed
      // request.
      Seconds(kLoad);
      EXPECT_TRUE(Shown("NoAdPopUpMessage"));
      EXPECT_FALSE(CardUp());
      Hide("NoAdPopUpMessage");
    }
  };
  check(menuEntries, std::size(menuEntries));
  Enter(kGamePlayScene);
  // Owned after the scene change, so that the tip box's note is counted in the scene where it is
  // asked for.
  owners->Own("TipBox.RewardedAdEndedWithoutReward");
  check(gameEntries, std::size(gameEntries));
  // Only the last of the six gameplay requests comes from a pickup, so exactly one note is
  // expected.
  EXPECT_EQ(owners->Count("TipBox.RewardedAdEndedWithoutReward"), 1u);
  EXPECT_EQ(record().Score, 0);
  EXPECT_EQ(record().Spin, 0);
  EXPECT_EQ(RunScript("expect setting Kite1 absent\nexpect setting Kite2 absent\nexpect setting UnlockedPet3 absent"), "");
}

// The card takes every touch and the back key, and game time stands still behind it.
TEST_F(AdsTest, TheCardIsModalAndTheBackKeyClosesIt) {
  Open(kGamePlayScene);
  EXPECT_EQ(RunScript("expect onscreen StartFlyingPress"), "");
  manager().NightDayAd();
  const double gameTime = Time::time();
  Frames(30);
  // Exact equality is meant: thirty frames pass and game time must not move at all.
  EXPECT_EQ(Time::time(), gameTime);
  // RunScript returns an empty string on success, so any text here means that the press was
  // refused.
  EXPECT_NE(RunScript("press StartFlyingPress"), "") << "a control under the card took a touch";
  EXPECT_EQ(RunScript("expect text AdCardCountdown \"Reward in 5\"\nexpect onscreen AdCardClose"), "");
  ASSERT_EQ(RunScript("key back\nframes 1"), "");
  EXPECT_FALSE(CardUp());
  EXPECT_FALSE(manager().day()) << "closed by the back key, the advertisement still grants";
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_TRUE(Log::Contains("closed early"));

  // Only the address of this variable matters; it is the key by which the input knows who holds
  // the back key.
  int holder = 0;
  Input::HoldBack(&holder);
  Input::PressBack();
  EXPECT_FALSE(Input::BackPressed()) << "the back key reached what lies under the card";
  EXPECT_TRUE(Input::BackPressedFor(&holder));
  Input::ReleaseBack(&holder);
  // The same press is read three times with no frame between: hidden from everyone while held,
  // visible to the holder, and visible to all after the release.
  EXPECT_TRUE(Input::BackPressed());
}

TEST_F(AdsTest, TheFirstAdManagerSurvivesSceneLoadsAndLaterCopiesGo) {
  Open(kMenuScene);
  AdsManager* first = &ads();
  // A second manager made while the first lives must remove itself, and its second network with
  // it; two frames are allowed for that.
  AdsManager::Create(world());
  Frames(2);
  EXPECT_EQ(world().FindObjectsOfType<AdsManager>().size(), 1u);
  EXPECT_EQ(world().FindObjectsOfType<SecondaryAdsController>().size(), 1u);
  Enter(kGamePlayScene);
  // Compares addresses: the same object has to survive the load, not an equal new one.
  EXPECT_EQ(&ads(), first);
  manager().DoubleCoinsAd();  // found at the gameplay scene's start
  EXPECT_TRUE(CardUp());
}

// First the reading of the settings, then their effect on the networks: latency, failed loads,
// failed openings and revenue, each changed through Configure.
TEST_F(AdsTest, TheNetworksFollowTheirSettings) {
  SettingsStore::SetString("AdFillRate", "0");
  SettingsStore::SetInt("AdLoadLatency", 2);
  SettingsStore::SetString("AdOpenFailureRate", "often");
  SettingsStore::SetString("AdRevenue", "-1");
  // "0" and 2 are accepted as 0.0 and 2.0. "often" is no number and "-1" is refused for a revenue,
  // so these two keep their defaults.
  const AdStandInSettings read = AdStandInSettings::FromSettingsStore();
  EXPECT_EQ(read.fillRate, 0.0);
  EXPECT_EQ(read.loadLatency, 2.0);
  EXPECT_EQ(read.openFailureRate, AdStandInSettings{}.openFailureRate);
  EXPECT_EQ(read.revenue, AdStandInSettings{}.revenue);
  EXPECT_TRUE(Log::Contains("AdOpenFailureRate \"often\" is not a number"));

  AdStandInSettings settings = read;
  settings.revenue = 0.5;
  LocalAds::Current().Configure(settings);
  Enter(kGamePlayScene);
  // With a latency of 2 s, the answer must be missing at 1.9 s and present at 2.1 s.
  Seconds(1.9);
  EXPECT_FALSE(Log::Contains("Rewarded failed to load")) << "answered before the latency";
  Seconds(0.2);
  EXPECT_TRUE(Log::Contains("Rewarded failed to load no advertisement to give"));

  settings.fillRate = 1.0;
  settings.openFailureRate = 1.0;
  settings.loadLatency = 0.0;
  LocalAds::Current().Configure(settings);
  // With no latency and a fill rate of 1, a single frame is enough for the load to arrive.
  ads().CreateAndLoadRewardedAd();
  Frames(1);
  ads().DoubleCoinRewardedVideo();
  Frames(1);
  EXPECT_FALSE(CardUp());
  EXPECT_TRUE(ads().isDoubleCoinsReward) << "a failed show keeps its context pending";

  settings.openFailureRate = 0.0;
  LocalAds::Current().Configure(settings);
  ads().DoubleCoinRewardedVideo();  // spent: the second network, which reports its revenue too
  // The failed opening spent the advertisement, so a new one is needed before the night-day
  // request can be the ad manager's own.
  ads().CreateAndLoadRewardedAd();
  Frames(1);
  ads().NightDayRewardedAd();
  Seconds(kWatch);
  EXPECT_TRUE(Log::Contains("Rewarded ad paid {0} {1}.500000USD"));
}

}  // namespace
}  // namespace kf
