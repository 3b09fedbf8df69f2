// Ground opponents: the race for a landed cut kite, the walk home and the relaunch, a destination
// the walkable ground cannot reach, and the switch by the player's distance.
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/MathUtil.h"
#include "ground_world.h"
#include "opponents/OpponentActivator.h"
#include "opponents/OpponentKiteController.h"

namespace kf {
namespace {

using GroundOpponentTest = test::GroundWorld;

// Follows one full cycle through the controller's own flags: isMoving while it runs out,
// isOpponentMovingToOldPostion from the capture until it is home, and isOppWithLootKite while it
// carries the prize.
TEST_F(GroundOpponentTest, RunsForALandedKiteTakesItWalksHomeAndRelaunches) {
  GameObject* body = CutKite(glm::vec3(0, 2, 40));
  // Held on the root rather than the body, because the capture destroys the whole cut kite; the
  // Ref then reads false, where a plain pointer would dangle.
  Ref<GameObject> root(&body->transform().parent()->gameObject());
  OpponentController& opp = *ground.controller;
  ASSERT_TRUE(Until([&] { return opp.isMoving; }, 5.0)) << "runs once the kite lands";
  EXPECT_TRUE(opp.OpponentAnimator->GetBool("run"));
  EXPECT_TRUE(opp.OpponentAnimator->GetCurrentState().IsName("jog_fwd"));
  // Copied now, since the body may be gone by the time the opponent arrives.
  const glm::vec3 kiteAt = body->transform().position();

  ASSERT_TRUE(Until([&] { return opp.isOpponentMovingToOldPostion; }, 20.0)) << "reaches it";
  // Multiplying by (1, 0, 1) drops the heights, so only the distance along the ground counts.
  EXPECT_LE(glm::distance(ground.opponent->transform().position() * glm::vec3(1, 0, 1), kiteAt * glm::vec3(1, 0, 1)),
            OpponentController::kArrivalDistance + 0.5f);
  EXPECT_TRUE(opp.isOppWithLootKite);
  EXPECT_TRUE(opp.LootedKiteToShow->activeSelf());
  Frames(1);
  EXPECT_FALSE(root) << "the cut kite is removed";
  // Still the starting score: a kite the opponent takes pays the player nothing.
  EXPECT_EQ(PlayerDataManager::Record().Score, 100);

  ASSERT_TRUE(Until([&] { return !opp.isOpponentMovingToOldPostion; }, 20.0)) << "gets home";
  EXPECT_LE(glm::distance(ground.opponent->transform().position(), opp.OldOpponentPositon),
            OpponentController::kArrivalDistance + 0.5f);
  EXPECT_TRUE(ground.kite.kite->activeSelf()) << "relaunched";
  EXPECT_FALSE(opp.LootedKiteToShow->activeSelf());
  EXPECT_FALSE(opp.isOppWithLootKite);
  EXPECT_FALSE(opp.OpponentAnimator->GetBool("run"));
}

TEST_F(GroundOpponentTest, KiteTakenInTheAirBringsTheKiteBackWithoutARun) {
  GameObject* body = CutKite(glm::vec3(10, 12, 10));
  // The kite starts at height 12 above this block centred at 11, so its drift meets the player
  // long before the ground.
  Block("Player", "TPSPlayer", glm::vec3(10, 11, 10), glm::vec3(2, 1, 2));
  ASSERT_TRUE(Until([&] { return ground.kite.kite->activeSelf(); }, 3.0));
  (void)body;
  EXPECT_FALSE(ground.controller->isMoving);
  EXPECT_FALSE(ground.controller->isOpponentMovingToOldPostion);
  // The starting 100 plus the 30 coins for the player's catch.
  EXPECT_EQ(PlayerDataManager::Record().Score, 130);
}

// Standing at its post the opponent's agent reads "arrived"; a kite beyond the walkable ground must
// not turn that old reading into a capture.
TEST_F(GroundOpponentTest, ARefusedDestinationNeverArrives) {
  OpponentController& opp = *ground.controller;
  // Sent home while already there, the agent finishes a walk at once, which leaves the "arrived"
  // reading in place before the run is refused.
  opp.TurnBackToOldDestination();
  ASSERT_TRUE(Until([&] { return !opp.isOpponentMovingToOldPostion; }, 2.0));
  GameObject* body = CutKite(glm::vec3(0, 0.5f, 400));
  opp.MoveToLootKite();
  EXPECT_FALSE(opp.isMoving);
  EXPECT_TRUE(Log::Contains("cannot reach the cut kite"));
  // Gives the controller a second of updates in which a stale arrival could show up as a capture.
  Seconds(1.0);
  EXPECT_FALSE(opp.isOppWithLootKite);
  EXPECT_FALSE(Of(body).taken());
  // The post is the origin, so the length of the position is the distance from it.
  EXPECT_LT(glm::length(ground.opponent->transform().position()), 0.5f) << "stays at its post";
}

TEST_F(GroundOpponentTest, FacesItsKiteAndIgnoresASecondRunOnTheWayHome) {
  ground.kite.controller->SetEnabled(false);
  ground.kite.kite->GetComponent<Rigidbody>()->isKinematic = true;  // held still where it is put
  ground.kite.kite->transform().SetPosition(glm::vec3(30, 20, 0));
  Seconds(8.0);
  const glm::vec3 forward = ground.opponent->transform().rotation() * glm::vec3(0, 0, 1);
  // Flattened to the ground, the facing must lie within about 26 degrees of +x, where the kite was
  // put (the cosine of 26 degrees is about 0.9).
  EXPECT_GT(glm::dot(glm::normalize(forward * glm::vec3(1, 0, 1)), glm::vec3(1, 0, 0)), 0.9f);

  OpponentController& opp = *ground.controller;
  CutKite(glm::vec3(0, 0.5f, 30));
  // Set by hand to stand for the walk home, so the call below has to be turned down on this flag
  // alone.
  opp.isOpponentMovingToOldPostion = true;
  opp.MoveToLootKite();
  EXPECT_FALSE(opp.isMoving);
}

TEST_F(GroundOpponentTest, TheActivatorSwitchesTheOpponentByThePlayersDistance) {
  GameObject* player = world().CreateObject("Player");
  player->tag = "TPSPlayer";
  ground.activator->TpsPlayer = player;
  GameObject* group = ground.activator->OpponentToActivate.get();
  ASSERT_NE(group, nullptr);
  const float reach = values.activatorDistance;
  struct Step {
    float distance;
    bool active;
  };
  // The last row sits exactly on the limit and follows an inactive one, so it checks both that the
  // limit is inclusive and that a switched-off group wakes again.
  for (const Step& s : {Step{10, true}, Step{reach - 1, true}, Step{reach + 1, false}, Step{500, false},
                        Step{reach, true}}) {
    player->transform().SetPosition(glm::vec3(s.distance, 0, 0));
    Frames(1);
    EXPECT_EQ(group->activeSelf(), s.active) << s.distance;
    // Must hold in the inactive rows too: the activator goes on measuring while its group is off,
    // or nothing could switch the group back on.
    EXPECT_FLOAT_EQ(ground.activator->distance, s.distance);
  }
  EXPECT_EQ(ground.controller->OldOpponentPositon, glm::vec3(0.0f)) << "the post is kept";
}

// Far from the player the opponent freezes in the middle of its run and carries on when the
// player returns.
TEST_F(GroundOpponentTest, ARunPausesWhileThePlayerIsFarAndResumes) {
  GameObject* player = world().CreateObject("Player");
  player->tag = "TPSPlayer";
  ground.activator->TpsPlayer = player;
  // Near enough to keep the opponent active; with no collider, this player cannot catch the kite
  // itself.
  player->transform().SetPosition(glm::vec3(-60, 0, 0));
  CutKite(glm::vec3(0, 1.5f, 40));
  OpponentController& opp = *ground.controller;
  ASSERT_TRUE(Until([&] { return opp.isMoving; }, 5.0));
  Seconds(1.0);
  player->transform().SetPosition(glm::vec3(-500, 0, 0));
  // The activator needs a frame to notice the move, so the position is read only after it.
  Frames(1);
  const glm::vec3 frozenAt = ground.opponent->transform().position();
  Seconds(3.0);
  // Compared exactly, because even one small step while frozen would be a failure.
  EXPECT_EQ(ground.opponent->transform().position(), frozenAt);
  player->transform().SetPosition(glm::vec3(-60, 0, 0));
  // Nothing orders a second run here, so reaching the kite shows that the first one survived the
  // pause.
  EXPECT_TRUE(Until([&] { return opp.isOppWithLootKite; }, 20.0));
}

}  // namespace
}  // namespace kf
