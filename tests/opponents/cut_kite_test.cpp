// Cut kites: the drift and the drop, the landing, the loss to scenery, and the capture that pays
// once however many contacts one frame brings.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Time.h"
#include "ground_world.h"
#include "opponents/CaughtKiteRope.h"

namespace kf {
namespace {

using CutKiteTest = test::GroundWorld;

TEST_F(CutKiteTest, DriftsWithGravityOffThenDropsAfterSevenSeconds) {
  GameObject* body = CutKite(glm::vec3(30, 40, 30));
  const float startY = body->transform().position().y;
  Seconds(6.5);
  EXPECT_FALSE(Of(body).dropping());
  EXPECT_TRUE(body->GetComponent<Animator>()->enabled());
  const float driftY = body->transform().position().y;
  EXPECT_LT(driftY, startY - 5.0f) << "drifts down while it tumbles";
  Seconds(1.0);
  EXPECT_TRUE(Of(body).dropping());
  EXPECT_FALSE(body->GetComponent<Animator>()->enabled());
}

TEST_F(CutKiteTest, LandingOnTheGroundSendsTheOpponentAndOffersTheChase) {
  GameObject* body = CutKite(glm::vec3(30, 3, 30));
  ASSERT_TRUE(Until([&] { return ground.controller->isMoving; }, 6.0)) << "lands within the drift";
  EXPECT_TRUE(Of(body).dropping()) << "gravity at once on landing";
  EXPECT_TRUE(chaseButton->activeSelf());
  EXPECT_FALSE(Of(body).taken());
  EXPECT_EQ(PlayerDataManager::Record().Score, 100);
  Seconds(7.0);  // the fall timer still fires and changes nothing
  EXPECT_TRUE(Of(body).dropping());
}

TEST_F(CutKiteTest, ARoofTakesTheKiteForTheOpponent) {
  Block("Roof", "Env", glm::vec3(30, 2, 30), glm::vec3(8, 0.4f, 8));
  GameObject* body = CutKite(glm::vec3(30, 4, 30));
  Ref<GameObject> root(&body->transform().parent()->gameObject());
  chaseButton->SetActive(true);
  // At its post the opponent is home at once: it shows the looted kite and relaunches its own.
  ASSERT_TRUE(Until([&] { return !root; }, 3.0));
  EXPECT_TRUE(Log::Contains("here"));
  EXPECT_EQ(PlayerDataManager::Record().Score, 100);
  EXPECT_FALSE(chaseButton->activeSelf());
  EXPECT_FALSE(ground.controller->isMoving) << "never ran for it";
  EXPECT_TRUE(ground.kite.kite->activeSelf());
}

// A kite the pet has taken stays in the world while nothing else removes it (here its opponent
// has no claim on it any more); a player touching it afterwards is too late and earns nothing.
TEST_F(CutKiteTest, AKiteIsTakenOnceThenLaterContactsOnlyLog) {
  GameObject* body = CutKite(glm::vec3(-20, 1.0f, -20));
  ground.controller->KiteToLoot = nullptr;
  GameObject* pet = Block("Dog", "Pet", glm::vec3(-20, 1.0f, -20), glm::vec3(1, 0.3f, 1));
  Frames(1);
  ASSERT_TRUE(body->alive());
  EXPECT_EQ(Of(body).takenBy(), "the pet");
  world().Destroy(pet);
  Block("Player", "TPSPlayer", glm::vec3(-20, 0.8f, -20), glm::vec3(2, 0.3f, 2));
  Frames(2);
  ASSERT_TRUE(body->alive());
  EXPECT_EQ(Of(body).takenBy(), "the pet");
  EXPECT_EQ(PlayerDataManager::Record().Score, 100);
  EXPECT_TRUE(Log::Contains("the player is too late"));
}

// The player's character, a second object of the player and the pet all under the kite: one long
// frame of eight physics steps brings the kite onto all of them.
TEST_F(CutKiteTest, WalkingIntoItPaysThirtyOnceWhateverElseTouchesInTheSameFrame) {
  struct Case {
    const char* name;
    std::vector<const char*> tags;
    bool withOpponent;
  };
  const Case cases[] = {
      {"the character alone", {"TPSPlayer"}, true},
      {"the character's two colliders and another object of the player", {"TPSPlayer", "Player", "TPSPlayer"}, true},
      {"the player and the pet together", {"TPSPlayer", "Pet", "Player"}, true},
      {"no opponent bound to the kite", {"TPSPlayer", "Player"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int before = PlayerDataManager::Record().Score;
    std::vector<GameObject*> blocks;
    float y = 1.0f;
    for (const char* tag : c.tags) {
      blocks.push_back(Block(tag, tag, glm::vec3(-20, y, -20), glm::vec3(2, 0.3f, 2)));
      y -= 0.05f;  // stacked inside the kite's box: it meets them all in its first step
    }
    GameObject* body = CutKite(glm::vec3(-20, 1.0f, -20));
    if (!c.withOpponent) Of(body).oppScript = nullptr;
    Ref<GameObject> root(&body->transform().parent()->gameObject());
    engine.AdvanceFrame(Time::kFixedStep * Time::kMaxFixedStepsPerFrame);
    Frames(1);
    EXPECT_FALSE(root) << "the kite is gone";
    const int paid = PlayerDataManager::Record().Score - before;
    // The pet hands its kite in later, so a pet that came first leaves the player nothing now.
    const bool petThere = std::find(c.tags.begin(), c.tags.end(), std::string("Pet")) != c.tags.end();
    if (petThere)
      EXPECT_TRUE(paid == DestroyCutKite::kPlayerCoins || paid == 0) << paid;
    else
      EXPECT_EQ(paid, DestroyCutKite::kPlayerCoins);
    for (GameObject* b : blocks) world().Destroy(b);
    Seconds(0.5);  // the opponent relaunches before the next kite
    Log::Clear();
  }
}

// The cut names the opponent whose kite it cut: that one gets the falling kite to run for, also
// when every opponent's line shares one cut-kite template (the template binds nobody).
TEST_F(CutKiteTest, TheCutSendsTheOpponentWhoseKiteItCutToTheLandedKite) {
  GroundOpponent second = BuildGroundOpponent(world(), 2, values, glm::vec3(30, 0, 0));
  second.kite.rope->CuttedKiteTemplate = ground.kite.rope->CuttedKiteTemplate;
  Frames(1);
  PlayerDataManager::Record().TotalKiteCut = 3;
  line->isStart = false;
  Contact touch;
  touch.other = &second.kite.rope->ringObjects[0]->transform().GetChild(0)->gameObject();
  touch.otherTag = "Enemy";
  line->OnTriggerEnter(touch);
  ASSERT_TRUE(line->isPeach);
  for (int i = 0; i < 7; ++i) line->CutButton();
  ASSERT_FALSE(second.kite.kite->activeSelf()) << "cut";
  GameObject* body = world().Find("CutKiteBody");
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(Of(body).oppScript.get(), second.controller);
  EXPECT_EQ(second.controller->KiteToLoot.get(), body);
  ASSERT_TRUE(Until([&] { return second.controller->isMoving; }, 12.0)) << "runs once it lands";
  EXPECT_FALSE(ground.controller->isMoving);
}

// Reeling in caught kites sends the opponent whose kite was cut last back to its post.
TEST_F(CutKiteTest, CollectingCaughtKitesSendsTheLastCutOpponentHome) {
  GameObject* body = CutKite(glm::vec3(0, 2, 40));
  Ref<GameObject> root(&body->transform().parent()->gameObject());
  ASSERT_TRUE(Until([&] { return ground.controller->isMoving; }, 5.0));
  line->CaughtKiteCollected();
  EXPECT_FALSE(ground.controller->isMoving);
  EXPECT_TRUE(ground.controller->isOpponentMovingToOldPostion);
  Frames(1);
  EXPECT_FALSE(root) << "the kite it ran for is gone";
}

TEST_F(CutKiteTest, CaughtKiteRopeSpansFromEachPointToTheCommonEnd) {
  GameObject* holder = world().CreateObject("CaughtKite");
  holder->SetActive(false);
  auto* line = holder->AddComponent<CaughtKiteRope>();
  GameObject* end = world().CreateObject("Hand");
  end->transform().SetPosition(glm::vec3(0, 1, 0));
  GameObject* a = world().CreateObject("A");
  a->transform().SetPosition(glm::vec3(4, 5, 0));
  line->mainPoint = end;
  line->points = {a};
  holder->SetActive(true);
  Frames(1);
  ASSERT_EQ(line->ringObjects.size(), 1u);
  ASSERT_TRUE(line->ringObjects[0]);
  EXPECT_EQ(line->ringObjects[0]->name, "CaughtKiteRope #0");
  Transform* box = line->ringObjects[0]->transform().GetChild(0);
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->gameObject().GetComponent<BoxCollider>()->isTrigger);
  // The box's centre sits halfway along the line, and it is as long as the line.
  const glm::vec3 mid = box->position();
  EXPECT_NEAR(glm::distance(mid, glm::vec3(2, 3, 0)), 0.0f, 1e-3f);
  EXPECT_NEAR(line->ringObjects[0]->transform().localScale().y, glm::distance(end->transform().position(),
                                                                               a->transform().position()), 1e-3f);
}

}  // namespace
}  // namespace kf
