// Opponent kites in flight: they wander around the opponent that flies them, inside their height
// band, for minutes; they head back in from afar and out from too close; odd settings and odd
// places never make a NaN; and each takes a face from the kit when it takes to the sky.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/MathUtil.h"
#include "engine/scene/Random.h"
#include "kite/EnemyRope.h"
#include "opponents/OpponentKiteController.h"
#include "opponents/RandomKites.h"
#include "render/ArtKit.h"
#include "scenes/OpponentKiteBuilder.h"

namespace kf {
namespace {

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(const glm::quat& q) { return std::isfinite(q.w) && Finite(glm::vec3(q.x, q.y, q.z)); }

// A ground opponent at the origin with its hand at shoulder height, and its kite.
struct Field {
  GameObject* opponent = nullptr;
  GameObject* hand = nullptr;
  OpponentKite kite;
};

Field Fly(World& world, const OpponentKiteValues& values, const glm::vec3& at,
          const glm::vec3& heading = glm::vec3(0, 0, 1)) {
  Field f;
  f.opponent = world.CreateObject("Opponent1");
  f.hand = world.CreateObject("Hand", &f.opponent->transform());
  f.hand->transform().SetLocalPosition(glm::vec3(0.4f, 1.5f, 0));
  OpponentKiteLinks links;
  links.flyingTarget = f.opponent;
  links.hand = f.hand;
  f.kite = BuildOpponentKite(world, "OpponentKite1", values, links, at, heading);
  return f;
}

void Steps(Engine& engine, int n) {
  for (int i = 0; i < n; ++i) engine.AdvanceFrame(Time::kFixedStep);
}

glm::vec3 KitePosition(const Field& f) { return f.kite.kite->transform().position(); }

// How far past its outer radius a kite can get: it notices only at its next heading change, and
// then turns back at its turn rate.
float FarthestOut(const OpponentKiteValues& v) {
  return v.radiusMinMax.y + v.moveSpeedMinMax.y * (v.changeTargetEveryFromTo.y + 180.0f / v.turnSpeed);
}

// How close a line from `hand` to `kite` comes to `player` where it is above the roofs (8 high),
// where the player's line can meet it.
float DistanceAboveRoofs(const glm::vec3& hand, const glm::vec3& kite, const glm::vec3& player) {
  constexpr float kAboveRoofs = 8.0f;
  if (kite.y < kAboveRoofs) return std::numeric_limits<float>::infinity();
  const glm::vec3 low = kite.y - hand.y > 0.0f ? Lerp(hand, kite, (kAboveRoofs - hand.y) / (kite.y - hand.y)) : kite;
  const glm::vec3 along = kite - low;
  const float t = glm::dot(along, along) > 0.0f ? Clamp01(glm::dot(player - low, along) / glm::dot(along, along)) : 0.0f;
  return glm::length(low + t * along - player);
}

// The scene's kite for minutes of game time, for several seeds: always inside the height band,
// never farther out than it can overshoot, mostly inside its ring, never banking past 45 degrees
// nor faster than its turn rate. Its line sweeps across the flying plane of a player standing 18
// units away well within every minute, so a fight can start while flying near an opponent.
TEST(OpponentKiteFlight, WandersInsideItsRingAndBandForMinutes) {
  const OpponentKiteValues values;
  constexpr int kSteps = 5 * 60 * 50;  // five minutes
  constexpr int kMinute = 60 * 50;
  constexpr float kPlayerDistance = 18.0f;
  constexpr float kPlayerReach = 30.0f;  // the longest player's line
  const float climbPerStep = values.moveSpeedMinMax.y * Time::kFixedStep;
  for (uint64_t seed : {1u, 7u, 42u, 1234u, 99991u}) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    Engine engine;
    Random::Seed(seed);
    Field f = Fly(engine.world(), values, glm::vec3(20, 20, 0));
    const OpponentKiteController& pilot = *f.kite.controller;
    const glm::vec3 playerHand(0, 1.5f, kPlayerDistance);
    int inRing = 0, lastInReach = 0, longestOutOfReach = 0;
    float farthest = 0.0f;
    for (int step = 1; step <= kSteps; ++step) {
      const float bankBefore = pilot.prevz;
      Steps(engine, 1);
      const glm::vec3 at = KitePosition(f);
      ASSERT_TRUE(Finite(at) && Finite(f.kite.kite->transform().rotation()));
      ASSERT_GE(at.y, values.yMinMax.x - climbPerStep);
      ASSERT_LE(at.y, values.yMinMax.y + climbPerStep);
      ASSERT_LE(std::abs(pilot.prevz), 45.0f);
      ASSERT_LE(std::abs(pilot.prevz - bankBefore), values.turnSpeed * Time::kFixedStep + 1e-3f);
      const float distance = glm::length(at);
      farthest = std::max(farthest, distance);
      inRing += distance >= values.radiusMinMax.x && distance <= values.radiusMinMax.y;
      if (DistanceAboveRoofs(f.hand->transform().position(), at, playerHand) <= kPlayerReach) lastInReach = step;
      longestOutOfReach = std::max(longestOutOfReach, step - lastInReach);
    }
    EXPECT_LE(farthest, FarthestOut(values));
    EXPECT_GE(inRing, kSteps / 2) << "the kite spends most of its time in its ring";
    EXPECT_LT(longestOutOfReach, kMinute) << "steps without the line in the player's reach";
  }
}

// A kite beyond its outer radius turns back in at its first heading change and comes back within
// reach; one inside its inner radius heads out. Both take their heading on the second step.
TEST(OpponentKiteFlight, HeadsBackInFromAfarAndOutFromTooClose) {
  OpponentKiteValues values;
  values.yMinMax = glm::vec2(-100.0f, 100.0f);  // no height guard in the way
  struct Case {
    const char* what;
    glm::vec3 start;
    float sign;  // +1: the heading points at the opponent, −1: away from it
  };
  const Case cases[] = {
      {"three times the outer radius away", glm::vec3(-60, 22, 80), 1.0f},
      {"inside the inner radius", glm::vec3(4, 9, -3), -1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine engine;
    Random::Seed(5);
    Field f = Fly(engine.world(), values, c.start, glm::vec3(1, 0, 0));
    Steps(engine, 1);
    EXPECT_EQ(f.kite.controller->rotateTarget, glm::vec3(0.0f)) << "no heading on the first step";
    Steps(engine, 1);
    const glm::vec3 toOpponent = glm::normalize(-c.start);
    EXPECT_GT(c.sign * glm::dot(f.kite.controller->rotateTarget, toOpponent), 0.999f);
    if (c.sign > 0) {
      Steps(engine, 50 * 20);
      EXPECT_LE(glm::length(KitePosition(f)), FarthestOut(values));
    } else {
      Steps(engine, 50 * 3);
      EXPECT_GT(glm::length(KitePosition(f)), glm::length(c.start));
    }
  }
}

// Near the floor of its band the kite aims up, near the ceiling down, and above the ceiling it is
// put back on it within the step.
TEST(OpponentKiteFlight, HeightGuardAndClamp) {
  OpponentKiteValues values;
  values.yMinMax = glm::vec2(10.0f, 40.0f);
  struct Case {
    float y;
    float aimY;
    float afterStep;
  };
  const Case cases[] = {{15.0f, 1.0f, -1.0f}, {35.0f, -1.0f, -1.0f}, {46.0f, -1.0f, 40.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kite at height " << c.y);
    Engine engine;
    Field f = Fly(engine.world(), values, glm::vec3(20, c.y, 0));
    Steps(engine, 1);
    EXPECT_EQ(f.kite.controller->rotateTarget.y, c.aimY);
    if (c.afterStep > 0) {
      EXPECT_FLOAT_EQ(KitePosition(f).y, c.afterStep);
    }
  }
}

// The start: a positive delay hangs the kite still for that long; a negative one sends it off at
// idle speed along its nose the moment it is up, zero gives it no push of its own.
TEST(OpponentKiteFlight, DelayedStart) {
  struct Case {
    float delayStart;
    float startSpeed;
    int stepsStill;
  };
  const OpponentKiteValues defaults;
  const Case cases[] = {{3.0f, 0.0f, 150}, {-1.0f, defaults.idleSpeed, 1}, {0.0f, 0.0f, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "delayStart " << c.delayStart);
    OpponentKiteValues values;
    values.delayStart = c.delayStart;
    Engine engine;
    Field f = Fly(engine.world(), values, glm::vec3(20, 22, 0), glm::vec3(0, 0, 1));
    engine.AdvanceFrame(0.0f);  // the kite starts; no physics step yet
    EXPECT_EQ(f.kite.kite->GetComponent<Rigidbody>()->velocity(), glm::vec3(0, 0, c.startSpeed));
    const glm::vec3 start = KitePosition(f);
    Steps(engine, c.stepsStill);
    EXPECT_EQ(KitePosition(f), start);
    Steps(engine, 3);
    EXPECT_NE(KitePosition(f), start);
  }
}

// Settings of no width, a kite on top of its opponent and a kite on its own hand: the steering and
// the line stay finite, and the kite keeps flying.
TEST(OpponentKiteFlight, NoNaNFromZeroSpansOrCoincidentPoints) {
  struct Case {
    const char* what;
    std::function<void(OpponentKiteValues&)> settings;
    glm::vec3 start;
  };
  const Case cases[] = {
      {"pace range of no width",
       [](OpponentKiteValues& v) { v.animSpeedMinMax = glm::vec2(1.0f); }, glm::vec3(20, 22, 0)},
      {"no blend time", [](OpponentKiteValues& v) { v.switchSeconds = 0.0f; }, glm::vec3(20, 22, 0)},
      {"heading every step", [](OpponentKiteValues& v) { v.changeTargetEveryFromTo = glm::vec2(0.0f); },
       glm::vec3(20, 22, 0)},
      {"height band of no width", [](OpponentKiteValues& v) { v.yMinMax = glm::vec2(20.0f); }, glm::vec3(20, 20, 0)},
      {"ring of no width", [](OpponentKiteValues& v) { v.radiusMinMax = glm::vec2(0.0f); }, glm::vec3(20, 22, 0)},
      {"on top of its opponent", [](OpponentKiteValues& v) { v.yMinMax = glm::vec2(-5.0f, 40.0f); },
       glm::vec3(0, 0, 0)},
      {"on its own hand", [](OpponentKiteValues& v) { v.bridlePoint = glm::vec3(0.0f); }, glm::vec3(0.4f, 1.5f, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpponentKiteValues values;
    values.delayStart = 0.0f;
    c.settings(values);
    Engine engine;
    Random::Seed(3);
    Field f = Fly(engine.world(), values, c.start);
    for (int i = 0; i < 300; ++i) {
      engine.AdvanceFrame(Engine::kHeadlessFrame);
      for (const auto& object : engine.world().objects()) {
        ASSERT_TRUE(Finite(object->transform().position())) << object->name << " at frame " << i;
        ASSERT_TRUE(Finite(object->transform().rotation())) << object->name << " at frame " << i;
        ASSERT_TRUE(Finite(object->transform().lossyScale())) << object->name << " at frame " << i;
      }
      ASSERT_TRUE(Finite(f.kite.kite->GetComponent<Rigidbody>()->velocity()));
    }
    EXPECT_GT(glm::length(KitePosition(f) - c.start), 1.0f) << "the kite flew on";
  }
}

// The pace: idle every time with an idle ratio of 1 (the flutter's speed untouched, the speed the
// idle speed); a pace range of no width flies at the bottom of the speed range.
TEST(OpponentKiteFlight, PaceMapsOntoSpeed) {
  struct Case {
    const char* what;
    float idleRatio;
    glm::vec2 paces;
    float speed;
    float flutter;
  };
  const OpponentKiteValues defaults;
  const Case cases[] = {
      {"always idle", 1.0f, defaults.animSpeedMinMax, defaults.idleSpeed, 1.0f},
      {"one pace only", 0.0f, glm::vec2(0.5f, 0.5f), defaults.moveSpeedMinMax.x, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpponentKiteValues values;
    values.idleRatio = c.idleRatio;
    values.animSpeedMinMax = c.paces;
    values.switchSeconds = 0.0f;
    Engine engine;
    Random::Seed(11);
    Field f = Fly(engine.world(), values, glm::vec3(20, 22, 0));
    Steps(engine, 2);
    EXPECT_FLOAT_EQ(f.kite.controller->speed, c.speed);
    EXPECT_NEAR(glm::length(f.kite.kite->GetComponent<Rigidbody>()->velocity()), c.speed, 1e-3f);
    EXPECT_FLOAT_EQ(f.kite.kite->GetComponent<Animator>()->speed, c.flutter);
  }
}

// A face from the kit when the kite takes to the sky, the same one on the opponent's looted-kite
// display, and a fresh pick at every relaunch.
TEST(OpponentKiteFace, RandomFaceShownOnTheKiteAndTheLootedDisplay) {
  Engine engine;
  World& world = engine.world();
  Random::Seed(2);
  GameObject* looted = AddMeshObject(world, "LootedKiteToShow", ArtKit::Get().FindMesh("kite_face"),
                                     ArtKit::Get().SharedMaterial(glm::vec4(1.0f)));
  GameObject* opponent = world.CreateObject("Opponent1");
  OpponentKiteLinks links;
  links.flyingTarget = opponent;
  links.hand = opponent;
  links.lootedKite = looted->GetComponent<MeshRenderer>();
  OpponentKite kite = BuildOpponentKite(world, "OpponentKite1", {}, links, glm::vec3(20, 22, 0), glm::vec3(0, 0, 1));
  auto face = [&] { return kite.face->GetComponent<MeshRenderer>()->sharedMaterial()->mainTexture; };
  std::vector<TexturePtr> seen;
  for (int relaunch = 0; relaunch < 12; ++relaunch) {
    ASSERT_NE(face(), nullptr);
    EXPECT_EQ(face()->name.rfind("kite", 0), 0u) << face()->name;
    EXPECT_EQ(links.lootedKite->sharedMaterial()->mainTexture, face());
    if (std::find(seen.begin(), seen.end(), face()) == seen.end()) seen.push_back(face());
    kite.kite->SetActive(false);
    kite.kite->SetActive(true);
  }
  EXPECT_GE(seen.size(), 6u) << "relaunches pick afresh";
  EXPECT_EQ(kite.kite->transform().GetChild(0), &kite.face->transform()) << "the face is the kite's first child";
}

}  // namespace
}  // namespace kf
