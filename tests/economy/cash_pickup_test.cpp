// The money bags and the tip box in the gameplay scene as it is built: the character's zones, the
// panels and signs, the payouts on the reward call, the rewards they refuse, and "MoneyValue".
#include <gtest/gtest.h>

#include <string>

#include "TestSupport.h"
#include "core/SceneNames.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Time.h"
#include "engine/storage/SettingsStore.h"
#include "economy/MoneyBag.h"
#include "economy/TipBox.h"
#include "scenes/GamePlayValues.h"
#include "scenes/Scenes.h"

namespace kf {
namespace {

class CashPickupTest : public test::GameTest {
 protected:
  void SetUp() override {
    PlayerDataManager::Record().Score = 100;
    RegisterGameScenes(world());
    world().LoadSceneNow(kGamePlayScene);
    Frames(1);
    character = world().Find("Player");
    ASSERT_NE(character, nullptr);
    box = world().FindObjectOfType<TipBox>();
    ASSERT_NE(box, nullptr);
  }
  GameObject& Root(const std::string& bag) { return *world().Find(bag); }
  GameObject& Panel(const std::string& bag) { return Root(bag).transform().GetChild(1)->GetChild(0)->gameObject(); }
  MoneyBagPickup& Bag(const std::string& bag) { return *Panel(bag).GetComponent<MoneyBagPickup>(); }
  GameObject& Child(GameObject& of, const std::string& path) { return of.transform().Find(path)->gameObject(); }
  std::string Label(const std::string& bag) { return Bag(bag).text->text; }
  bool ZoneOn(GameObject& o) { return o.GetComponent<BoxCollider>()->enabled(); }
  int Coins() const { return PlayerDataManager::Record().Score; }

  /// Moves the character to `o` (the middle of a pickup's zone) and lets a few steps pass.
  void StandAt(GameObject& o) {
    character->transform().SetPosition(o.transform().position());
    Frames(3);
  }
  void WalkAway() {
    character->transform().SetPosition(GamePlaySceneValues{}.playerSpawn.position);
    Frames(3);
  }
  /// Game time passes in tenths of a second (the pickups' waits are game time).
  void Skip(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 10.0 + 0.5); ++i) engine.AdvanceFrame(0.1f);
  }
  /// Stands in the tip box's zone until its ring is full.
  void FillTipBoxRing() {
    StandAt(box->gameObject());
    for (int i = 0; i < 200 && !box->collected(); ++i) Frames(1);
    ASSERT_TRUE(box->collected());
  }

  GameObject* character = nullptr;
  TipBox* box = nullptr;
};

TEST_F(CashPickupTest, TheFourBagsAndTheBoxAreWhereTheAdManagerAndTheZonesFindThem) {
  const char* contexts[] = {"MoneyBag", "MoneyBag1", "MoneyBag2", "MoneyBag3"};
  ASSERT_EQ(world().FindGameObjectsWithTag("MoneyBag").size(), 4u);
  for (const char* context : contexts) {
    EXPECT_EQ(Root(context).tag, "MoneyBag");
    EXPECT_EQ(Bag(context).rewardContext(), context) << "the bag named after its context pays for it";
    EXPECT_FALSE(Panel(context).activeSelf()) << context << "'s panel waits for the character";
  }
  EXPECT_NE(world().FindObjectOfType<MoneyBag2>(true), nullptr);
  EXPECT_EQ(box->gameObject().name, "TipBox");
  EXPECT_EQ(box->capacity(), 1000);
  EXPECT_GE(box->monies.size(), 100u) << "a pile for every 10 coins of the box's capacity";
}

TEST_F(CashPickupTest, StandingAtABagShowsItsPanelAndLeavingHidesIt) {
  StandAt(Root("MoneyBag1"));
  EXPECT_TRUE(Panel("MoneyBag1").activeSelf());
  EXPECT_FALSE(Panel("MoneyBag").activeSelf()) << "only the bag the character stands at";
  EXPECT_EQ(Label("MoneyBag1"), "600$");
  WalkAway();
  EXPECT_FALSE(Panel("MoneyBag1").activeSelf());
}

// A new player's bag shows 600; its ad pays 600 and then 850 while the label still shows 600 (the
// bag's way: it opens and pays again), and it comes back 122.5 s later showing 850. Every pickup
// reads 850 from then on.
TEST_F(CashPickupTest, ABagPaysItsValueThenTheRaisedValueAndComesBackWithIt) {
  StandAt(Root("MoneyBag"));
  GameObject& model = Child(Root("MoneyBag"), kMoneyBagModel);
  GameObject& effect = *Bag("MoneyBag").MoneyEffect;
  const int vibrations = Device::vibrationCount();
  Child(Panel("MoneyBag"), "Buy/GetButton").GetComponent<Button>()->Click();
  EXPECT_EQ(Device::vibrationCount(), vibrations + 1);
  EXPECT_TRUE(Log::Contains("MoneyBag: no AdsManager running")) << "the request goes to the ad manager";
  EXPECT_EQ(Coins(), 100) << "nothing before the ad is over";

  Bag("MoneyBag").Events_onRewardedVideoAdRewardedEvent();
  EXPECT_EQ(Coins(), 100 + 600 + 850);
  EXPECT_EQ(SettingsStore::GetInt("MoneyValue"), 850);
  EXPECT_EQ(Label("MoneyBag"), "600$") << "the label keeps the old value until the bag is back";
  EXPECT_FALSE(ZoneOn(Root("MoneyBag")));
  EXPECT_FALSE(Child(Panel("MoneyBag"), "Buy").activeSelf());
  EXPECT_TRUE(effect.activeSelf());

  Skip(2.6);
  EXPECT_FALSE(model.activeSelf());
  EXPECT_FALSE(effect.activeSelf());
  Skip(119.8);
  EXPECT_TRUE(Bag("MoneyBag").cycleRunning()) << "still away at 122.4 s";
  Skip(0.2);
  EXPECT_FALSE(Bag("MoneyBag").cycleRunning());
  EXPECT_EQ(Label("MoneyBag"), "850$");
  EXPECT_TRUE(model.activeSelf());
  EXPECT_TRUE(Child(Panel("MoneyBag"), "Buy").activeSelf());
  // The zone is back, and the character still standing in it gets the panel again at once.
  EXPECT_TRUE(ZoneOn(Root("MoneyBag")));
  Frames(3);
  EXPECT_TRUE(Panel("MoneyBag").activeSelf());

  StandAt(Root("MoneyBag3"));
  EXPECT_EQ(Label("MoneyBag3"), "850$");
  box->gameObject().SetActive(false);
  box->gameObject().SetActive(true);
  EXPECT_EQ(box->capacity(), 850);
}

TEST_F(CashPickupTest, ABagPaysOnlyForTheAdItAskedForAndOnceACycle) {
  StandAt(Root("MoneyBag2"));
  MoneyBagPickup& bag = Bag("MoneyBag2");
  bag.Events_onRewardedVideoAdRewardedEvent();
  EXPECT_EQ(Coins(), 100) << "a reward it did not ask for";

  bag.MoneyBagClicked();
  EXPECT_TRUE(bag.adPending());
  bag.Events_onRewardedVideoAdRewardedEvent();
  EXPECT_EQ(Coins(), 100 + 1450);
  bag.Events_onRewardedVideoAdRewardedEvent();  // the same ad's reward from the second network
  bag.MoneyBagClicked();
  bag.Events_onRewardedVideoAdRewardedEvent();
  EXPECT_EQ(Coins(), 100 + 1450) << "no second payout while the cycle runs";
  Skip(123);

  // An ad asked for is over once the character walks away: its late reward pays nothing.
  StandAt(Root("MoneyBag2"));
  bag.MoneyBagClicked();
  WalkAway();
  EXPECT_FALSE(bag.adPending());
  bag.Events_onRewardedVideoAdRewardedEvent();
  EXPECT_EQ(Coins(), 100 + 1450);
}

// A box holding 37 coins shows 4 piles (0 to 3); standing in it fills the ring and asks for its
// ad, which pays what the box holds then and raises its capacity to 1100.
TEST_F(CashPickupTest, TheTipBoxFillsShowsAPileEveryTenCoinsAndPaysWhatItHolds) {
  for (int i = 0; i < 60 * 30 && box->coins() < 37; ++i) Frames(1);
  ASSERT_EQ(box->coins(), 37);
  EXPECT_GT(Time::time(), 37 * 0.5) << "a coin every half second, no faster";
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(box->monies[i]->activeSelf(), i < 4) << "pile " << i;
  EXPECT_EQ(box->text->text, "37$");

  FillTipBoxRing();
  EXPECT_TRUE(Log::Contains("TipBox: no AdsManager running"));
  const int held = box->coins();
  box->Events_onRewardedVideoAdRewardedEvent();
  EXPECT_EQ(Coins(), 100 + held);
  EXPECT_EQ(box->capacity(), 1100);
  EXPECT_EQ(SettingsStore::GetInt("MoneyValue"), 1100);
  EXPECT_EQ(box->text->text, "0$");
  for (const auto& pile : box->monies) EXPECT_FALSE(pile->activeSelf());
  EXPECT_FALSE(box->Canvas->activeSelf());
  EXPECT_FALSE(ZoneOn(box->gameObject()));

  WalkAway();
  Skip(19.5);
  EXPECT_EQ(box->coins(), 0) << "no filling while it is away";
  Skip(0.6);
  EXPECT_TRUE(box->Canvas->activeSelf());
  EXPECT_TRUE(ZoneOn(box->gameObject()));
  EXPECT_FLOAT_EQ(box->image->fillAmount, 0.0f);
  EXPECT_FALSE(box->collected());
  Skip(2);
  EXPECT_GT(box->coins(), 0) << "filling again from 0";
}

// With no ad to show (or one closed early) the box used to stay asked-for for the rest of the
// scene; now leaving it ends the request, and the next visit asks again.
TEST_F(CashPickupTest, TheTipBoxWaitsAgainOnceTheCharacterLeavesAfterAnAdThatDidNotPay) {
  Skip(5);
  box->Events_onRewardedVideoAdRewardedEvent();
  EXPECT_EQ(Coins(), 100) << "a reward it did not ask for";

  FillTipBoxRing();
  Frames(30);
  EXPECT_TRUE(box->collected()) << "locked while the character stays";
  EXPECT_FLOAT_EQ(box->image->fillAmount, 1.0f);
  WalkAway();
  EXPECT_FALSE(box->collected());
  EXPECT_FLOAT_EQ(box->image->fillAmount, 0.0f);
  box->Events_onRewardedVideoAdRewardedEvent();
  EXPECT_EQ(Coins(), 100) << "the late reward of the abandoned request";

  Log::Clear();
  FillTipBoxRing();
  EXPECT_TRUE(Log::Contains("TipBox: no AdsManager running")) << "asked again";
  const int held = box->coins();
  box->Events_onRewardedVideoAdRewardedEvent();
  box->Events_onRewardedVideoAdRewardedEvent();  // the same ad's reward from the second network
  EXPECT_EQ(Coins(), 100 + held);
}

TEST_F(CashPickupTest, AMoneyValueOfZeroOrLessReadsAsEachPickupsDefault) {
  struct Case {
    int stored;
    bool present;
    int bag, capacity;
  };
  const Case cases[] = {{0, false, 600, 1000}, {0, true, 600, 1000}, {-250, true, 600, 1000},
                        {1, true, 1, 1}, {850, true, 850, 850}};
  StandAt(Root("MoneyBag"));
  for (const Case& c : cases) {
    if (c.present)
      SettingsStore::SetInt("MoneyValue", c.stored);
    else
      SettingsStore::DeleteKey("MoneyValue");
    Panel("MoneyBag").SetActive(false);
    Panel("MoneyBag").SetActive(true);
    box->gameObject().SetActive(false);
    box->gameObject().SetActive(true);
    EXPECT_EQ(Label("MoneyBag"), Str(c.bag, "$")) << "stored " << c.stored;
    EXPECT_EQ(box->capacity(), c.capacity) << "stored " << c.stored;
  }
}

}  // namespace
}  // namespace kf
