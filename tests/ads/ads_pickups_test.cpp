// The world's cash pickups through the ad manager, in the gameplay scene as it is built: a money
// bag's advertisement closed early still pays it, one on the second network pays only when watched,
// and offline the tip box shows the no-ad message and waits again once the character leaves.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "ads/AdsManager.h"
#include "ads/SecondaryAdsController.h"
#include "core/SceneNames.h"
#include "economy/MoneyBag.h"
#include "economy/TipBox.h"
#include "scenes/GamePlayValues.h"
#include "scenes/Scenes.h"

namespace kf {
namespace {

class AdsPickupsTest : public test::GameTest {
 protected:
  void Open(const std::string& before = "") {
    ASSERT_EQ(RunScript(before), "");
    RegisterGameScenes(world());
    ASSERT_EQ(RunScript("set profile TutotialCompleted 1"), "");
    world().LoadSceneNow(kGamePlayScene);
    AdsManager::Create(world());
    Frames(1);
    Seconds(1.2);  // the networks start and load
    character = world().Find("Player");
    box = world().FindObjectOfType<TipBox>();
    ASSERT_TRUE(character && box);
  }
  GameObject& Panel(const std::string& bag) {
    return world().Find(bag)->transform().GetChild(1)->GetChild(0)->gameObject();
  }
  MoneyBagPickup& Bag(const std::string& bag) { return *Panel(bag).GetComponent<MoneyBagPickup>(); }
  void StandAt(GameObject& o) {
    character->transform().SetPosition(o.transform().position());
    Frames(3);
  }
  void WalkAway() {
    character->transform().SetPosition(GamePlaySceneValues{}.playerSpawn.position);
    Frames(3);
  }
  void OpenBag(const std::string& bag) {
    StandAt(*world().Find(bag));
    ASSERT_TRUE(Panel(bag).activeSelf());
    Panel(bag).transform().Find("Buy/GetButton")->gameObject().GetComponent<Button>()->Click();
  }
  int Coins() const { return PlayerDataManager::Record().Score; }
  bool PopUp() { return world().Find("NoAdPopUpMessage") != nullptr; }

  GameObject* character = nullptr;
  TipBox* box = nullptr;
};

TEST_F(AdsPickupsTest, ABagClosedEarlyStillPaysAndOnTheSecondNetworkOnlyWhenWatched) {
  Open();
  OpenBag("MoneyBag2");
  ASSERT_EQ(RunScript("expect active AdCard\npress AdCardClose\nframes 1"), "");
  EXPECT_EQ(Coins(), 600 + 850) << "the ad manager pays a bag closed early";

  OpenBag("MoneyBag1");  // the advertisement is spent: the second network, closed early
  ASSERT_EQ(RunScript("expect active AdCard\npress AdCardClose\nframes 1"), "");
  EXPECT_EQ(Coins(), 600 + 850);
  EXPECT_FALSE(Bag("MoneyBag1").adPending()) << "told that its advertisement ended without paying";
  Seconds(1);
  OpenBag("MoneyBag1");
  Seconds(5.1);
  // Watched to the end, on the ad manager's reload: the bag now reads 850, and pays 850 and 1100.
  EXPECT_EQ(Coins(), 600 + 850 + 850 + 1100);
}

TEST_F(AdsPickupsTest, OfflineTheTipBoxShowsTheNoAdMessageAndWaitsAgainOnceLeft) {
  Open("net off");
  StandAt(box->gameObject());
  for (int i = 0; i < 200 && !box->collected(); ++i) Frames(1);
  ASSERT_TRUE(box->collected());
  EXPECT_TRUE(PopUp());
  EXPECT_EQ(Coins(), 0);
  ASSERT_EQ(RunScript("press chatBox(NoAdPopUpMessage)"), "");
  Frames(60);
  EXPECT_FALSE(PopUp()) << "asked again while the character stands there";
  WalkAway();
  EXPECT_FALSE(box->collected());
  EXPECT_FLOAT_EQ(box->image->fillAmount, 0.0f);
}

}  // namespace
}  // namespace kf
