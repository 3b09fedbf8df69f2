// Ambient flyers: a bird steers as an opponent's kite does, with its pace on its wings, headings
// that stay nearly level, a call on every step of its final approach and a rare one at the edge of
// its height band, and draws that leave the game's random sequence alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "TestSupport.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Random.h"
#include "engine/scene/Time.h"
#include "opponents/RandomFlyer.h"
#include "scenes/FlockBuilder.h"
#include "scenes/OpponentKiteBuilder.h"

namespace kf {
namespace {

class RandomFlyerTest : public test::GameTest {
 protected:
  /// One bird of the scene's flock, placed at `at`.
  RandomFlyer& Bird(const glm::vec3& at) {
    FlockValues one;
    one.birds = 1;
    flock = BuildFlock(world(), one);
    flock.birds[0]->transform().SetPosition(at);
    return *flock.flyers[0];
  }
  AudioSource& Voice() { return *flock.birds[0]->GetComponent<AudioSource>(); }
  Animator& Wings() { return *flock.birds[0]->GetComponent<Animator>(); }
  /// One frame of exactly one physics step.
  void Step() { engine.AdvanceFrame(Time::kFixedStep); }
  /// Counts the calls over `steps` steps: the sound starting, or starting over.
  int CallsOver(int steps) {
    int calls = 0;
    bool was = Voice().isPlaying();
    float last = Voice().time();
    for (int i = 0; i < steps; ++i) {
      Step();
      if (Voice().isPlaying() && (!was || Voice().time() < last)) ++calls;
      was = Voice().isPlaying();
      last = Voice().time();
    }
    return calls;
  }

  Flock flock;
};

TEST_F(RandomFlyerTest, CallsAboutOnceIn399StepsAtTheBandsEdgeAndNeverInsideIt) {
  RandomFlyer& free = Bird(glm::vec3(0, 100, 0));
  free.yMinMax = {0.0f, 200.0f};
  constexpr int kSteps = 20000;
  EXPECT_EQ(CallsOver(kSteps), 0) << "never clamped, never calls";
  // A band of 1 m: the height guard always climbs, so every step ends clamped at the top.
  free.yMinMax = {20.0f, 21.0f};
  const int calls = CallsOver(kSteps);
  EXPECT_GT(calls, kSteps / 399 / 2);
  EXPECT_LT(calls, kSteps / 399 * 2);
}

TEST_F(RandomFlyerTest, ThePaceGoesToTheWingsAsFlySpeed) {
  RandomFlyer& bird = Bird(glm::vec3(0, 25, 0));
  bird.idleRatio = 0.0f;
  Step();
  Step();  // the first pace change comes on the second step
  ASSERT_GT(bird.currentAnim, 0.0f);
  EXPECT_FLOAT_EQ(Wings().GetFloat("flySpeed"), bird.currentAnim);
  EXPECT_FLOAT_EQ(Wings().speed, bird.currentAnim);
  Step();
  EXPECT_TRUE(Wings().GetCurrentState().IsName("Flap"));
  bird.idleRatio = 1.0f;
  bird.changeAnim = -1.0f;
  Step();
  EXPECT_EQ(bird.currentAnim, 0.0f);
  EXPECT_EQ(Wings().GetFloat("flySpeed"), 0.0f);
  EXPECT_EQ(Wings().speed, 1.0f) << "an idle bird's animation plays at 1";
  Step();
  EXPECT_TRUE(Wings().GetCurrentState().IsName("Glide"));
}

TEST_F(RandomFlyerTest, ABirdReturningToBaseCallsOnEveryStepOfItsApproachAndFallsSilentParked) {
  RandomFlyer& bird = Bird(glm::vec3(7, 30, 0));
  GameObject* perch = world().CreateObject("Perch");
  perch->transform().SetPosition(glm::vec3(0, 30, 0));
  bird.homeTarget = perch;
  bird.returnToBase = true;
  bird.yMinMax = {0.0f, 100.0f};
  auto* body = flock.birds[0]->GetComponent<Rigidbody>();
  auto parked = [&] { return bird.distanceFromBase <= 2.0f && glm::length(body->velocity()) == 0.0f; };
  Step();  // takes to the air; the base is chosen at the first heading change
  int approachSteps = 0;
  for (int i = 0; i < 500 && !parked(); ++i) {
    Step();
    if (bird.distanceFromBase >= 10.0f || parked()) continue;
    ++approachSteps;
    ASSERT_TRUE(Voice().isPlaying());
    ASSERT_LE(Voice().time(), Time::kFixedStep + 1e-4f) << "started over on approach step " << approachSteps;
  }
  ASSERT_EQ(glm::length(body->velocity()), 0.0f) << "parks";
  EXPECT_GT(approachSteps, 3);
  EXPECT_EQ(CallsOver(150), 0) << "silent while parked";
  EXPECT_FALSE(Voice().isPlaying());
}

// Inside its ring a flyer picks a heading at most 3.75 degrees off level; an opponent's kite one of
// up to 45.
TEST_F(RandomFlyerTest, RandomHeadingsStayNearlyLevel) {
  RandomFlyer& bird = Bird(glm::vec3(0, 25, 0));
  OpponentKiteLinks links;
  links.flyingTarget = world().CreateObject("Opponent1");
  OpponentKite kite = BuildOpponentKite(world(), "OpponentKite1", OpponentKiteValues{}, links, glm::vec3(0, 25, 10),
                                        glm::vec3(0, 0, 1));
  Frames(1);
  struct Case {
    const char* name;
    OpponentKiteController* flyer;
    float least, most;  // the steepest of the headings must fall between
  };
  const Case cases[] = {{"bird", &bird, 0.03f, 0.0654f}, {"opponent's kite", kite.controller, 0.5f, 0.71f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.flyer->distanceFromTarget = (c.flyer->radiusMinMax.x + c.flyer->radiusMinMax.y) * 0.5f;
    float steepest = 0.0f;
    for (int i = 0; i < 2000; ++i) {
      const glm::vec3 heading = c.flyer->ChangeDirection(glm::vec3(0, 25, 0));
      EXPECT_NEAR(glm::length(heading), 1.0f, 1e-4f);
      steepest = std::max(steepest, std::abs(heading.y));
    }
    EXPECT_GT(steepest, c.least);
    EXPECT_LT(steepest, c.most);
  }
}

TEST_F(RandomFlyerTest, FlyingDrawsNothingFromTheGamesSequence) {
  Bird(glm::vec3(0, 25, 0));
  Random::Seed(5);
  const float next = Random::Value();
  Random::Seed(5);
  Seconds(10);
  EXPECT_EQ(Random::Value(), next);
}

}  // namespace
}  // namespace kf
