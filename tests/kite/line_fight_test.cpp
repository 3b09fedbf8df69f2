// The line fight: a swoop across an opponent's line starts it, the bar drains by game time, seven
// presses cut for 20 coins, an empty bar loses, a refused game over loses the fight, the cool-down.
#include <gtest/gtest.h>

#include "KiteFixture.h"
#include "engine/physics/Rigidbody.h"
#include "kite/EnemyRope.h"
#include "pets/PetController.h"
#include "render/ArtKit.h"

namespace kf {
namespace {

class FightTest : public test::KiteTest {
 protected:
  void SetUp() override {
    test::KiteTest::SetUp();
    PlayerDataManager::Record().Score = 100;
    // The opponent's line crosses the player's flying plane 10.6 units from the hand, up and left.
    hand = world().CreateObject("OpponentHand");
    hand->transform().SetPosition(Hand() + glm::vec3(-6.0f, 7.0f, -20.0f));
    opponent = world().CreateObject("OpponentKite");
    opponent->transform().SetPosition(Hand() + glm::vec3(-6.0f, 10.5f, 20.0f));
    opponent->AddComponent<Rigidbody>()->isKinematic = true;
    GameObject* face = world().CreateObject("Face", &opponent->transform());
    face->AddComponent<MeshRenderer>()->SetSharedMaterial(ArtKit::Get().SharedMaterial(glm::vec4(1, 0, 0, 1)));
    enemy = opponent->AddComponent<EnemyRope>();
    enemy->cubeMesh = ArtKit::Get().FindMesh("box");
    enemy->mainPoint = hand;
    enemy->points = {face};
    enemy->CuttedKiteTemplate = [](World& w) {
      GameObject* cut = w.CreateObject("CutKite");
      w.CreateObject("CutFace", &cut->transform())->AddComponent<MeshRenderer>();
      return cut;
    };
    Frames(1);
    manager->TargetEnemy = 0;
  }
  GameObject* EnemySegment() { return &enemy->ringObjects[0]->transform().GetChild(0)->gameObject(); }
  void Touch() {
    Contact contact;
    contact.other = EnemySegment();
    contact.otherTag = "Enemy";
    kite.line->OnTriggerEnter(contact);
  }
  void Press(int n) {
    for (int i = 0; i < n; ++i) kite.line->CutButton();
  }
  GameObject* hand = nullptr;
  GameObject* opponent = nullptr;
  EnemyRope* enemy = nullptr;
};

// The player swoops; the line sweeps across the opponent's and the fight begins: the device
// vibrates, the controls give way to the cut button and the line runs to the touched segment.
TEST_F(FightTest, SwoopingAcrossAnEnemyLineStartsTheFight) {
  const int vibrations = Device::vibrationCount();
  swoop->Press();
  for (int i = 0; i < 600 && !kite.line->isPeach; ++i) Frames(1);
  ASSERT_TRUE(kite.line->isPeach) << "the swoop crossed the line";
  EXPECT_EQ(Device::vibrationCount(), vibrations + 1);
  EXPECT_FALSE(controls->activeSelf());
  EXPECT_TRUE(cutButton->activeSelf());
  Frames(1);
  EXPECT_EQ(kite.line->mainPoint.get(), EnemySegment());
}

// No fight during the launch, with vibration switched off no vibration, and nothing but "Enemy".
TEST_F(FightTest, WhatStartsNoFight) {
  kite.line->isStart = true;
  Touch();
  EXPECT_FALSE(kite.line->isPeach) << "launching";
  kite.line->isStart = false;
  Contact other;
  other.other = opponent;
  other.otherTag = "Untagged";
  kite.line->OnTriggerEnter(other);
  EXPECT_FALSE(kite.line->isPeach);
  PlayerDataManager::Record().Vibration = 1;
  const int vibrations = Device::vibrationCount();
  Touch();
  EXPECT_TRUE(kite.line->isPeach);
  EXPECT_EQ(Device::vibrationCount(), vibrations);
}

// One second of game time drains the same at any frame rate, and nothing while paused.
TEST_F(FightTest, DrainFollowsScaledGameTime) {
  for (float fps : {30.0f, 60.0f, 144.0f}) {
    SCOPED_TRACE(fps);
    health->Refill();
    Touch();
    const float start = health->value();
    for (int i = 0; i < static_cast<int>(fps * 0.5f); ++i) engine.AdvanceFrame(1.0f / fps);
    EXPECT_NEAR(start - health->value(), kite.line->randomHealthDecution * 30.0f, 0.5f);
    Time::setTimeScale(0.0f);
    const float paused = health->value();
    for (int i = 0; i < 120; ++i) engine.AdvanceFrame(1.0f / fps);
    EXPECT_EQ(health->value(), paused);
    Time::setTimeScale(1.0f);
    Press(7);
    kite.line->isWaitTime = false;
    opponent->SetActive(true);
  }
}

// Six presses change nothing; the seventh cuts: the kite is hidden, a cut kite with its picture
// falls, 20 coins, the counters rise, the controls and a full bar are back; 7 s of cool-down.
TEST_F(FightTest, SevenPressesCutForTwentyCoins) {
  Touch();
  Frames(10);
  Press(6);
  EXPECT_TRUE(kite.line->isPeach);
  EXPECT_TRUE(opponent->activeSelf());
  Press(1);
  EXPECT_FALSE(kite.line->isPeach);
  EXPECT_FALSE(opponent->activeSelf());
  GameObject* cut = world().Find("CutKite");
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cut->transform().GetChild(0)->gameObject().GetComponent<MeshRenderer>()->sharedMaterial(),
            opponent->transform().GetChild(0)->gameObject().GetComponent<MeshRenderer>()->sharedMaterial());
  EXPECT_EQ(PlayerDataManager::Record().Score, 120);
  EXPECT_EQ(manager->TargetEnemy, 1);
  EXPECT_EQ(PlayerDataManager::Record().TotalKiteCut, 4);
  EXPECT_TRUE(controls->activeSelf());
  EXPECT_FALSE(cutButton->activeSelf());
  EXPECT_EQ(health->value(), 150.0f);
  EXPECT_EQ(kite.line->presses(), 0);
  opponent->SetActive(true);
  Seconds(6.9);
  Touch();
  EXPECT_FALSE(kite.line->isPeach) << "cooling down";
  Seconds(0.2);
  Touch();
  EXPECT_TRUE(kite.line->isPeach);
  Press(6);
  EXPECT_TRUE(kite.line->isPeach) << "a new fight counts from 0";
}

// The cut tells the pet which kite to fetch and gives the kite in its mouth the lost kite's face.
TEST_F(FightTest, TheCutShowsThePetItsKite) {
  GameObject* dog = world().CreateObject("Dog");
  auto* pet = dog->AddComponent<PetController>();
  GameObject* mouth = world().CreateObject("PetKiteInMouth", &dog->transform());
  mouth->AddComponent<MeshRenderer>();
  pet->PetKiteInMouth = mouth;
  manager->Pet = dog;
  Touch();
  Press(7);
  GameObject* cut = world().Find("CutKite");
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(pet->KiteTartget.get(), &cut->transform().GetChild(0)->gameObject());
  EXPECT_EQ(mouth->GetComponent<MeshRenderer>()->sharedMaterial(),
            opponent->transform().GetChild(0)->gameObject().GetComponent<MeshRenderer>()->sharedMaterial());
}

// An empty bar ends the game; a refused game over (another end screen is up) ends the fight as
// lost: controls back, full bar, cool-down, and the game runs on.
TEST_F(FightTest, AnEmptyBarLoses) {
  for (bool refused : {false, true}) {
    SCOPED_TRACE(refused ? "game over refused" : "game over");
    manager->GameOverMenu->SetActive(false);
    manager->GameCompleteMenu->SetActive(refused);
    Time::setTimeScale(1.0f);
    kite.line->isWaitTime = false;
    health->Refill();
    Touch();
    Seconds(3);
    EXPECT_FALSE(kite.line->isPeach);
    EXPECT_FALSE(cutButton->activeSelf());
    EXPECT_EQ(manager->GameOverMenu->activeSelf(), !refused);
    EXPECT_EQ(PlayerDataManager::Record().Score, 100) << "a lost fight pays nothing";
    if (!refused) continue;
    EXPECT_TRUE(controls->activeSelf());
    EXPECT_EQ(health->value(), 150.0f);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    Seconds(7.1);
    EXPECT_FALSE(kite.line->isWaitTime);
  }
}

// Only what the drawn lines touch starts a fight: the swaying kite turns on its pivot every
// physics step, and its line's collider must turn back onto the hand before the contacts are
// taken, not swing out with the kite until the next frame. Two opponent lines run 1.5 units either
// side of the idle line's lower part: the drawn lines never meet them.
TEST_F(FightTest, AnIdleSwayingLineTouchesOnlyWhatItIsDrawnAcross) {
  opponent->SetActive(false);
  letOut->Press();
  Seconds(3);
  letOut->Release();
  ASSERT_GT(Length(), 25.0f);
  swoop->Press();  // wakes the sway
  swoop->Release();
  for (float side : {-1.5f, 1.5f}) {
    GameObject* line = world().CreateObject("Beside");
    line->transform().SetPosition(Hand() + glm::vec3(3.0f, 4.0f, side));
    line->AddComponent<Rigidbody>()->isKinematic = true;
    GameObject* near = world().CreateObject("BesideHand");
    near->transform().SetPosition(Hand() + glm::vec3(-3.0f, 4.0f, side));
    auto* rope = line->AddComponent<EnemyRope>();
    rope->cubeMesh = ArtKit::Get().FindMesh("box");
    rope->mainPoint = near;
    rope->points = {world().CreateObject("Tie", &line->transform())};
  }
  float clearance = 1e9f;
  for (int i = 0; i < 180 && !kite.line->isPeach; ++i) {
    Frames(1);
    const glm::vec3 d = KitePosition() - Hand();
    clearance = std::min(clearance, 1.5f - std::abs(d.z * 4.0f / d.y));  // where the others run, 4 up
  }
  EXPECT_GT(clearance, 1.0f) << "the drawn line stays clear of them";
  EXPECT_FALSE(kite.line->isPeach) << "a line swung out with the kite touched one";
}

// The first fight is guided: no drain, and the seventh press cuts and counts it.
TEST_F(FightTest, GuidedFirstFightDoesNotDrain) {
  PlayerDataManager::Record().TotalKiteCut = 0;
  Touch();
  Seconds(5);
  EXPECT_EQ(health->value(), 150.0f);
  Press(7);
  EXPECT_EQ(PlayerDataManager::Record().TotalKiteCut, 1);
}

// A kite destroyed mid-fight ends the fight without a cut; a line that belongs to no kite is cut
// for nothing; a kite with no cut-kite template says so once.
TEST_F(FightTest, MissingKitesEndTheFightSafely) {
  Touch();
  world().Destroy(opponent);
  Frames(2);
  EXPECT_FALSE(kite.line->isPeach);
  EXPECT_TRUE(controls->activeSelf());
  for (int axis = 0; axis < 3; ++axis)
    EXPECT_TRUE(std::isfinite(kite.line->segments()[0]->transform().position()[axis]));
  EXPECT_EQ(PlayerDataManager::Record().Score, 100);
}

TEST_F(FightTest, EmptyTemplateLogsAndStillCuts) {
  enemy->CuttedKiteTemplate = nullptr;
  Log::Clear();
  Touch();
  Press(7);
  EXPECT_TRUE(Log::Contains("no cut-kite template"));
  EXPECT_FALSE(opponent->activeSelf());
  EXPECT_EQ(PlayerDataManager::Record().Score, 120);
}

// A fresh line's strength by thread; a thread out of the list draws with the first and says so,
// leaving the profile alone.
TEST(PlayerHealthTest, StrengthByThread) {
  EXPECT_EQ(PlayerHealth::StrengthOf(0), 150);
  EXPECT_EQ(PlayerHealth::StrengthOf(1), 200);
  EXPECT_EQ(PlayerHealth::StrengthOf(5), 250);
}

class ThreadTest : public test::KiteTest {
 protected:
  void SetUp() override {
    PlayerDataManager::Record().ThreadTexture = 9;
    test::KiteTest::SetUp();
  }
};

TEST_F(ThreadTest, ThreadOutOfRangeUsesTheFirst) {
  EXPECT_TRUE(Log::Contains("ThreadTexture 9"));
  EXPECT_EQ(PlayerDataManager::Record().ThreadTexture, 9);
  EXPECT_EQ(health->maxHealth, 250);
  const auto& box = kite.line->segments()[0]->transform().GetChild(0)->gameObject();
  EXPECT_EQ(box.GetComponent<MeshRenderer>()->sharedMaterial(), kite.line->ThreadMaterial[0]);
  EXPECT_EQ(box.tag, "Player");
}

}  // namespace
}  // namespace kf
