// The player's pet: it follows the walking player and sits when it has caught up, fetches a landed
// cut kite before its ground opponent and hands it in for 20 coins, turns back when the player is
// first, keeps to its own kite when a second one is cut, and runs for nothing that is gone. A pet
// that is not the player's goes home and stays there.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/navigation/NavMeshAgent.h"
#include "opponents/ground_world.h"
#include "pets/PetController.h"
#include "player/PlayerCharacterController.h"
#include "scenes/PetBuilder.h"
#include "scenes/PlayerCharacterBuilder.h"

namespace kf {
namespace {

float GroundDistance(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

// The ground opponent's field with the player standing 20 m from the opponent's post, the player's
// dog sitting beside them and a second dog at a home of its own.
class PetTest : public test::GroundWorld {
 protected:
  void SetUp() override {
    GroundWorld::SetUp();
    PlayerCharacterValues walker;
    walker.position = kPlayerAt;
    player = BuildPlayerCharacter(world(), walker, AddPlayerCharacterController);
    pets = BuildPets(world(), {{kPlayerAt + glm::vec3(2, 0, 0), 270.0f}, {glm::vec3(-30, 0, -30), 0.0f}}, PetValues{},
                     player.character);
    collected = world().CreateObject("KiteCollectedPanel");
    collected->SetActive(false);
    manager->KiteCollectedPanel = collected;
    // As the gameplay manager's start picks the profile's pet.
    manager->Pets = {pets.pets[0], pets.pets[1]};
    manager->Pet = pets.pets[0];
    pet().isPet = true;
    Frames(2);
  }

  PetController& pet() { return *pets.controllers[0]; }
  glm::vec3 PetAt() { return pets.pets[0]->transform().position(); }
  glm::vec3 PlayerAt() { return player.character->transform().position(); }
  static int Score() { return PlayerDataManager::Record().Score; }

  /// A cut kite of the ground opponent that lands at `at`; the pet is told of it, as by the cut.
  GameObject* LandedKite(const glm::vec3& at) {
    GameObject* body = CutKite(at);
    pet().KiteTartget = body;
    EXPECT_TRUE(Until([&] { return chaseButton->activeSelf(); }, 3.0)) << "the landing offers the chase";
    return body;
  }
  /// An object of the player's put onto the kite for two frames: the player takes it.
  void PlayerTouches(GameObject* body) {
    GameObject* hand = Block("PlayerHand", "Player", body->transform().position(), glm::vec3(2, 0.3f, 2));
    Frames(2);
    world().Destroy(hand);
  }
  /// The pet sits, done with any chase and carrying nothing.
  bool Sitting() { return !pet().isFollowingPlayer && !pet().isFollowingKite && !pet().isPetWithKite; }

  static constexpr glm::vec3 kPlayerAt{20.0f, 0.0f, 0.0f};
  PlayerCharacter player;
  BuiltPets pets;
  GameObject* collected = nullptr;
};

TEST_F(PetTest, FollowsTheWalkingPlayerAndSitsOnceCaughtUp) {
  const glm::vec3 sat = PetAt();
  Seconds(2);
  EXPECT_LT(glm::distance(PetAt(), sat), 0.05f) << "a player standing still leaves the pet sitting";
  Input::SetAxisSource("Vertical", "script", 1);
  Seconds(3);
  EXPECT_TRUE(pet().isFollowingPlayer);
  EXPECT_TRUE(pet().petAnimator->GetBool("walk"));
  EXPECT_TRUE(pet().petAnimator->GetCurrentState().IsName("Trot"));
  EXPECT_EQ(pet().petAnimator->speed, pet().AnimSpeed);
  Input::SetAxisSource("Vertical", "script", 0);
  ASSERT_TRUE(Until([&] { return !pet().isFollowingPlayer; }, 3.0)) << "sits once it has caught up";
  EXPECT_GT(glm::distance(PlayerAt(), kPlayerAt), 8.0f) << "the player walked";
  EXPECT_LT(GroundDistance(PetAt(), PlayerAt()), pet().StopDistance + 1.0f);
  EXPECT_FALSE(pet().petAnimator->GetBool("walk"));
  EXPECT_EQ(pet().petAnimator->speed, 1.0f);
  const glm::vec3 down = PetAt();
  Seconds(3);
  EXPECT_LT(glm::distance(PetAt(), down), 0.05f) << "stays down until the player moves";
  Input::SetAxisSource("Horizontal", "script", 1);
  Seconds(0.5);
  Input::SetAxisSource("Horizontal", "script", 0);
  EXPECT_TRUE(pet().isFollowingPlayer) << "moving again sets it walking after the player";
}

// The kite lands 10 m from the pet and 22 m from its opponent, which starts running as it lands.
TEST_F(PetTest, FetchesALandedKiteBeforeItsOpponentAndHandsItInForTwenty) {
  GameObject* body = LandedKite(kPlayerAt + glm::vec3(0, 1.5f, 10));
  Ref<GameObject> root(&body->transform().parent()->gameObject());
  OpponentController& opponent = *ground.controller;
  EXPECT_TRUE(opponent.isMoving);
  manager->DogChasePress();
  EXPECT_FALSE(chaseButton->activeSelf());
  EXPECT_TRUE(pet().isFollowingKite);
  auto* voice = pets.pets[0]->GetComponent<AudioSource>();
  EXPECT_TRUE(voice->isPlaying());
  EXPECT_EQ(voice->clip, pet().SoundClips[0]);

  ASSERT_TRUE(Until([&] { return pet().isPetWithKite; }, 4.0)) << "reaches the kite";
  EXPECT_TRUE(pet().PetKiteInMouth->activeSelf());
  EXPECT_TRUE(opponent.isOpponentMovingToOldPostion) << "its opponent turns home";
  EXPECT_FALSE(opponent.isOppWithLootKite);
  EXPECT_FALSE(opponent.LootedKiteToShow->activeSelf());
  EXPECT_EQ(Score(), 100) << "the coins come when the pet is back";
  Frames(1);
  EXPECT_FALSE(root) << "the cut kite is gone";

  ASSERT_TRUE(Until([&] { return Sitting(); }, 6.0)) << "brings it back and sits";
  EXPECT_EQ(Score(), 100 + PetController::kKiteCoins);
  EXPECT_TRUE(collected->activeSelf());
  EXPECT_FALSE(pet().PetKiteInMouth->activeSelf());
  EXPECT_LT(GroundDistance(PetAt(), PlayerAt()), pet().StopDistance + 1.0f);
  // The second bark comes three seconds after the first, although the chase is over by then.
  ASSERT_TRUE(Until([&] { return voice->clip == pet().SoundClips[1]; }, 3.0));
  EXPECT_TRUE(voice->isPlaying());
  ASSERT_TRUE(Until([&] { return ground.kite.kite->activeSelf(); }, 10.0)) << "the opponent relaunches";
  Seconds(2);
  EXPECT_EQ(Score(), 100 + PetController::kKiteCoins);
  EXPECT_FALSE(collected->activeSelf()) << "the message shows for two seconds";
}

TEST_F(PetTest, APlayerFirstAtTheKiteRecallsThePetWhichBringsNothing) {
  GameObject* body = LandedKite(kPlayerAt + glm::vec3(0, 1.5f, 12));
  manager->DogChasePress();
  Seconds(0.3);
  ASSERT_TRUE(pet().isFollowingKite);
  PlayerTouches(body);
  EXPECT_EQ(Score(), 130);
  EXPECT_TRUE(pet().isFollowingPlayer) << "called back";
  ASSERT_TRUE(Until([&] { return Sitting(); }, 6.0));
  EXPECT_FALSE(pet().PetKiteInMouth->activeSelf());
  Seconds(3);
  EXPECT_EQ(Score(), 130);
}

// The pet runs for kite A; kite B of another opponent is cut while it runs. The pet still takes A
// and sends A's opponent home; B stays in play for the player. Each pays once.
TEST_F(PetTest, TwoCutKitesAliveAtOnceEachPayOnce) {
  GroundOpponent second = BuildGroundOpponent(world(), 2, values, glm::vec3(70, 0, 40));
  Frames(1);
  GameObject* a = LandedKite(kPlayerAt + glm::vec3(0, 1.5f, 10));
  manager->DogChasePress();
  GameObject* b = world().Instantiate(second.kite.rope->CuttedKiteTemplate, glm::vec3(45, 30, 25), glm::quat(1, 0, 0, 0));
  GameObject* bBody = CutKiteBody(*b);
  second.controller->KiteToLoot = bBody;
  second.kite.kite->SetActive(false);
  pet().KiteTartget = bBody;  // as the second cut does
  Ref<GameObject> aRoot(&a->transform().parent()->gameObject()), bRoot(b);

  ASSERT_TRUE(Until([&] { return pet().isPetWithKite; }, 4.0));
  Frames(1);
  EXPECT_FALSE(aRoot) << "the pet took its own kite";
  EXPECT_TRUE(bRoot) << "the other kite is still in play";
  EXPECT_TRUE(ground.controller->isOpponentMovingToOldPostion) << "A's opponent goes home";
  EXPECT_FALSE(second.controller->isOpponentMovingToOldPostion) << "B's opponent is left alone";

  PlayerTouches(bBody);
  EXPECT_FALSE(bRoot);
  EXPECT_EQ(Score(), 130);
  ASSERT_TRUE(Until([&] { return Sitting(); }, 8.0));
  Seconds(2);
  EXPECT_EQ(Score(), 130 + PetController::kKiteCoins);
}

// The chase advertisement plays before the chase: by its end the kite can be taken or gone.
TEST_F(PetTest, AChaseWithNoKiteLeftToTakeFollowsThePlayerAndPaysNothing) {
  struct Case {
    const char* name;
    std::function<void(GameObject* body)> before;
  };
  const Case cases[] = {
      {"no kite was ever cut", [this](GameObject*) { pet().KiteTartget = nullptr; }},
      {"the player took it", [this](GameObject* body) { PlayerTouches(body); }},
      {"it is being removed this frame",
       [this](GameObject* body) { world().Destroy(&body->transform().parent()->gameObject()); }},
      {"its opponent has it", [](GameObject* body) { body->GetComponent<DestroyCutKite>()->Claim("Opponent1"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* body = LandedKite(kPlayerAt + glm::vec3(0, 1.5f, 10));
    Ref<GameObject> root(&body->transform().parent()->gameObject());
    c.before(body);
    const int before = Score();
    Log::Clear();
    manager->DogChasePress();
    EXPECT_FALSE(pet().isFollowingKite);
    EXPECT_EQ(pet().chasedKite(), nullptr);
    EXPECT_TRUE(Log::Contains("no cut kite left to fetch"));
    EXPECT_FALSE(pets.pets[0]->GetComponent<AudioSource>()->isPlaying()) << "no chase, no bark";
    Seconds(4);
    EXPECT_EQ(Score(), before);
    EXPECT_FALSE(pet().isPetWithKite);
    // Clear the field for the next case: whatever kite is left goes, the opponent gets home.
    if (root) world().Destroy(root.get());
    ground.controller->TurnBackToOldDestination();
    Until([&] { return ground.kite.kite->activeSelf() && !ground.controller->isOpponentMovingToOldPostion; }, 12.0);
  }
}

// The pet shop gives the player another dog: the old one walks home, sits, and re-plans no more.
TEST_F(PetTest, APetThatIsNoLongerThePlayersGoesHomeAndStays) {
  Input::SetAxisSource("Vertical", "script", 1);
  Seconds(3);
  Input::SetAxisSource("Vertical", "script", 0);
  const glm::vec3 home = pet().PetHomePosition->transform().position();
  ASSERT_GT(GroundDistance(PetAt(), home), 6.0f);
  pet().isPet = false;
  ASSERT_TRUE(Until([&] { return pet().isReachedHomePosition; }, 6.0));
  EXPECT_LE(GroundDistance(PetAt(), home), PetController::kHomeDistance + 0.5f);
  EXPECT_FALSE(pet().petAnimator->GetBool("walk"));
  const glm::vec3 goal = pet().PetnavAget->destination();
  pet().PetHomePosition->transform().SetPosition(home + glm::vec3(10, 0, 0));
  Seconds(2);
  EXPECT_EQ(pet().PetnavAget->destination(), goal);
  // The other dog sat at its own home from the start.
  EXPECT_TRUE(pets.controllers[1]->isReachedHomePosition);
}

}  // namespace
}  // namespace kf
