// The player's kite in flight: the three hold controls within the line's limits, the idle sway,
// the line-length label, the drift back out, the ground contact and the kite after a cut.
#include <gtest/gtest.h>

#include "KiteFixture.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/MathUtil.h"
#include "kite/GroundCollisionDetector.h"
#include "kite/TutorialManagerGP.h"

namespace kf {
namespace {

using FlightTest = test::KiteTest;

// Let out to the longest line and no further; pull in to the shortest and no further; the
// picture narrows while pulling in and widens back once the kite only sways.
TEST_F(FlightTest, LetOutAndPullInStopAtTheLineLimits) {
  const float step = values.speed * Time::kFixedStep;
  letOut->Press();
  Seconds(8);
  EXPECT_NEAR(Length(), values.MaxRopeDistance, values.dheelSpeed * Time::kFixedStep + 0.5f);
  EXPECT_LE(Length(), values.MaxRopeDistance + values.dheelSpeed * Time::kFixedStep + 0.5f);
  EXPECT_FALSE(walkButton->activeSelf()) << "letting out leaves the walk button hidden";
  letOut->Release();
  pullIn->Press();
  Seconds(0.2);
  EXPECT_LT(kite.flight->KitePoint->transform().localScale().x, 0.45f) << "narrow while pulled in";
  Seconds(3);
  EXPECT_GE(Length(), values.minRopeDistance - step - 0.5f);
  EXPECT_LE(Length(), values.minRopeDistance + 0.5f);
  pullIn->Release();
  Seconds(1);
  EXPECT_GE(Length(), values.minRopeDistance - 0.5f) << "back out to the shortest line";
  EXPECT_GT(kite.flight->KitePoint->transform().localScale().x, 0.5f) << "wide again at idle";
  EXPECT_TRUE(walkButton->activeSelf()) << "idle at the shortest line: back to walking is offered";
}

// A held swoop circles the kite about the hand at `speed` degrees a second on an unchanged line;
// the picture narrows while it swoops.
TEST_F(FlightTest, SwoopCirclesTheHandOnAnUnchangedLine) {
  const float before = Length();
  const float bearing = Bearing();
  swoop->Press();
  Seconds(1);
  EXPECT_NEAR(std::abs(DeltaAngle(bearing, Bearing())), values.speed, 2.0f);
  EXPECT_NEAR(Length(), before, 0.05f);
  EXPECT_NEAR(kite.flight->KitePoint->transform().localScale().x, 0.37f, 0.02f);
  swoop->Release();
}

// With no control held the kite sways on a small circle around its pivot, staying where it is;
// the sway's side follows the speed drawn by each press and release of the swoop.
TEST_F(FlightTest, IdleSwayStaysInPlaceOnTheSideOfItsSpeed) {
  for (float turn : {330.0f, 320.0f}) {
    SCOPED_TRACE(turn);
    kite.flight->MinTurnForce = kite.flight->MaxTurnForce = turn;
    swoop->Press();
    swoop->Release();
    EXPECT_EQ(kite.flight->isRightRotation, turn > 325.0f);
    const glm::vec3 start = KitePosition();
    const glm::quat turnBefore = kite.kite->transform().rotation();
    float farthest = 0.0f;
    for (int i = 0; i < 60; ++i) {
      Frames(1);
      farthest = std::max(farthest, glm::distance(start, KitePosition()));
    }
    EXPECT_GT(Angle(turnBefore, kite.kite->transform().rotation()), 1.0f) << "it sways";
    EXPECT_LT(farthest, 1.0f) << "in place";
  }
}

// The label reads the line in tenths of a unit, rounded: 20 to 300 MT over the line's range.
TEST_F(FlightTest, LabelShowsTheLineLength) {
  struct Case {
    glm::vec3 offset;
    const char* text;
  } cases[] = {{{0, 12.34f, 0}, "123 MT"}, {{0, 2, 0}, "20 MT"}, {{18, 0, 24}, "300 MT"}, {{3, 4, 0}, "50 MT"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    kite.kite->transform().SetPosition(Hand() + c.offset);
    kite.kite->transform().SetRotation(glm::quat(1, 0, 0, 0));
    engine.AdvanceFrame(Time::kFixedStep);
    EXPECT_EQ(label->text, c.text);
  }
}

// A kite closer than the shortest line drifts back out at the let-out speed and offers walking.
TEST_F(FlightTest, TooCloseDriftsBackOut) {
  kite.kite->transform().SetPosition(Hand() + glm::vec3(0, 1, 0));
  kite.kite->transform().SetRotation(glm::quat(1, 0, 0, 0));
  Seconds(1);
  EXPECT_NEAR(Length(), values.minRopeDistance, values.dheelSpeed * Time::kFixedStep * 2 + 0.5f);
  EXPECT_TRUE(walkButton->activeSelf());
}

// The kite sitting on the hand: nothing moves along a line of no length and nothing turns to NaN.
TEST_F(FlightTest, KiteOnTheHandStaysFinite) {
  kite.kite->transform().SetPosition(Hand());
  letOut->Press();
  swoop->Press();
  Seconds(0.5);
  for (int axis = 0; axis < 3; ++axis) EXPECT_TRUE(std::isfinite(KitePosition()[axis]));
}

// The kite hitting the ground: ignored during the launch; after it the game is over; when the game
// over is refused (another end screen is up) the game goes on at its own time scale.
class GroundTest : public test::KiteTest {
 protected:
  void SetUp() override {
    test::KiteTest::SetUp();
    GameObject* ground = world().CreateObject("Ground");
    ground->transform().SetPosition(Hand() + glm::vec3(0, 6, 0));
    auto* volume = ground->AddComponent<BoxCollider>();
    volume->isTrigger = true;
    volume->size = glm::vec3(40, 1, 40);
    ground->AddComponent<GroundCollisionDetector>();
  }
  void Dive() {
    kite.kite->transform().SetPosition(Hand() + glm::vec3(0, 6, 0));
    Frames(2);
  }
};

TEST_F(GroundTest, GroundContactEndsTheGameAfterTheLaunch) {
  kite.line->isStart = true;
  Dive();
  EXPECT_FALSE(manager->GameOverMenu->activeSelf()) << "ignored during the launch";
  kite.line->isStart = false;
  kite.kite->transform().SetPosition(Hand() + glm::vec3(0, 12, 0));
  Frames(2);
  manager->GameCompleteMenu->SetActive(true);
  Dive();
  EXPECT_FALSE(manager->GameOverMenu->activeSelf());
  EXPECT_EQ(Time::timeScale(), 1.0f) << "a refused game over freezes nothing";
  manager->GameCompleteMenu->SetActive(false);
  kite.kite->transform().SetPosition(Hand() + glm::vec3(0, 12, 0));
  Frames(2);
  Dive();
  EXPECT_TRUE(manager->GameOverMenu->activeSelf());
  EXPECT_EQ(Time::timeScale(), 0.0f);
}

// In the walk-through the ground contact goes to the scene's tutorial, found even while it is
// hidden; a tutorial that is gone leaves the contact to end the game as after the walk-through.
TEST_F(GroundTest, InTheWalkThroughTheContactReachesAHiddenTutorialAndEndsTheGameWithoutOne) {
  PlayerDataManager::Record().TutotialCompleted = false;
  GameObject* holder = world().CreateObject("Tutorial");
  auto* tutorial = holder->AddComponent<TutorialManagerGP>();
  tutorial->Controls = {world().CreateObject("Walk"), world().CreateObject("Fly")};
  holder->SetActive(false);
  holder->SetActive(true);  // the walk-through starts with its controls
  tutorial->NextCommond();
  holder->SetActive(false);
  Dive();
  EXPECT_TRUE(tutorial->restarting()) << "the hidden tutorial was not told";
  EXPECT_FALSE(manager->GameOverMenu->activeSelf());

  world().Destroy(holder);
  kite.kite->transform().SetPosition(Hand() + glm::vec3(0, 12, 0));
  Frames(2);
  ASSERT_FALSE(TutorialManagerGP::instance);
  Dive();
  EXPECT_TRUE(manager->GameOverMenu->activeSelf()) << "with no tutorial the crash ends nothing";
}

// After a cut physics holds the kite: no gravity pulls it down onto the ground and it builds up
// no speed.
TEST_F(FlightTest, AfterACutTheKiteNeitherFallsNorDrifts) {
  kite.flight->InPeach();
  auto* body = kite.kite->GetComponent<Rigidbody>();
  EXPECT_FALSE(body->isKinematic);
  const glm::vec3 start = KitePosition();
  Seconds(2);
  EXPECT_LT(glm::distance(start, KitePosition()), 1.0f);
  EXPECT_LT(glm::length(body->velocity()), 1e-3f);
}

}  // namespace
}  // namespace kf
