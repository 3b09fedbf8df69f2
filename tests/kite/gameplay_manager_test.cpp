// The gameplay manager: coins, the launch, the level target, the end screens, pause and day/night.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engine/animation/Animator.h"
#include "kite/SPGameManager.h"

namespace kf {
namespace {

// Runs the coin side of SPGameManager against a small hand-built label tree. After a payment, a
// deduction or a direct change of the record, the tests compare places that must agree: the label
// texts, the manager's TotalsScore, the player record and, where saving matters, the file read
// back from disk. SetUp must store the balance before it creates the manager and then run a frame,
// so that each test starts from a manager already showing 880.
std::string SavedFile() {
  std::string text;
  Storage::ReadText(PlayerData::SavePath(), text);
  return text;
}

/// A manager with the coin label tree it expects: counter box > coin strip > label > "+N" text.
class CoinTest : public test::GameTest {
 protected:
  void SetUp() override {
    PlayerDataManager::Record().Score = 880;
    GameObject* box = world().CreateObject("CoinBox");
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Idle", nullptr).AddState("CoinAddAnim", nullptr);
    coinAnim = box->AddComponent<Animator>(controller);
    GameObject* strip = world().CreateObject("CoinStrip", &box->transform());
    label = world().CreateObject("scoreLabel", &strip->transform())->AddComponent<Text>();
    popUp = world().CreateObject("CoinPopUp", &label->transform())->AddComponent<Text>();
    manager = world().CreateObject("SPGameManager")->AddComponent<SPGameManager>();
    manager->scoreLabel = label;
    Frames(1);
  }
  Animator* coinAnim = nullptr;
  Text* label = nullptr;
  Text* popUp = nullptr;
  SPGameManager* manager = nullptr;
};

TEST_F(CoinTest, StartShowsTheBalance) {
  EXPECT_EQ(label->text, "880");
  EXPECT_EQ(manager->TotalsScore, 880);
  EXPECT_EQ(SPGameManager::instance.get(), manager);
}

TEST_F(CoinTest, UpdateScorePopsUpTheAmountAndSaves) {
  manager->UpdateScore(20);
  EXPECT_EQ(popUp->text, "+20");
  EXPECT_TRUE(coinAnim->GetCurrentState().IsName("CoinAddAnim"));
  // 880 + 20 = 900 is shown in thousands with one decimal, 0.9k, although 880 was shown in full,
  // so the short form already starts below 1000.
  EXPECT_EQ(label->text, "0.9k");
  EXPECT_EQ(manager->TotalsScore, 900);
  EXPECT_EQ(PlayerDataManager::Record().Score, 900);
  EXPECT_NE(SavedFile().find("\"Score\":900"), std::string::npos);
}

TEST_F(CoinTest, DeductScoreIsUncheckedAndShowsNoPopUp) {
  manager->DeductScore(1000);
  EXPECT_EQ(popUp->text, "");
  // 880 - 1000 = -120: nothing stops the balance at zero, and the negative value is shown and
  // saved as it is.
  EXPECT_EQ(manager->TotalsScore, -120);
  EXPECT_EQ(label->text, "-120");
  EXPECT_NE(SavedFile().find("\"Score\":-120"), std::string::npos);
}

TEST_F(CoinTest, TotalsScoreFollowsTheRecordThroughScoreShow) {
  PlayerDataManager::Record().Score = 1234567;  // changed by another component
  // The call has to come before TotalsScore is read, since ScoreShow brings that copy up to date
  // with the record.
  EXPECT_EQ(manager->ScoreShow(), "1.2M");
  EXPECT_EQ(manager->TotalsScore, 1234567);
}

TEST_F(CoinTest, CollectedKitePaysAndShowsTheMessageForTwoSeconds) {
  GameObject* message = world().CreateObject("KiteCollectedPanel");
  message->SetActive(false);
  manager->KiteCollectedPanel = message;
  manager->PetCaughtKiteCollected(30);
  EXPECT_EQ(popUp->text, "+30");
  EXPECT_EQ(manager->TotalsScore, 910);
  EXPECT_TRUE(message->activeSelf());
  // 1.9 s and then 1.9 + 0.2 = 2.1 s bracket the two-second mark without depending on the exact
  // frame that hides the panel.
  Seconds(1.9);
  EXPECT_TRUE(message->activeSelf());
  Seconds(0.2);
  EXPECT_FALSE(message->activeSelf());
}

}  // namespace
}  // namespace kf
