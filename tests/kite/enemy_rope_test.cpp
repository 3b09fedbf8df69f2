// Kite lines: the opponents' line follows its anchors and is the solid "Enemy" line the player's
// line meets, a crossing line reports its contact, a relaunch puts the kite back, and the stand-
// alone rope lays its segments between its ends.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"
#include "engine/scene/MathUtil.h"
#include "kite/EnemyRope.h"
#include "kite/KiteRope.h"
#include "kite/RopeSegments.h"
#include "render/ArtKit.h"

namespace kf {
namespace {

void Steps(Engine& engine, int n) {
  for (int i = 0; i < n; ++i) engine.AdvanceFrame(Time::kFixedStep);
}

// Where a segment's box runs in the world: its two end centres.
std::pair<glm::vec3, glm::vec3> BoxEnds(GameObject& holder) {
  const Transform& box = *holder.transform().GetChild(0);
  return {box.TransformPoint(glm::vec3(0, -0.5f, 0)), box.TransformPoint(glm::vec3(0, 0.5f, 0))};
}

// An opponent kite with three anchors on a kinematic body, its line to a hand on the ground.
struct OpponentLine {
  GameObject* kite;
  GameObject* hand;
  EnemyRope* rope;
};

OpponentLine MakeOpponentLine(World& world, const glm::vec3& at) {
  OpponentLine line;
  line.hand = world.CreateObject("Hand");
  line.hand->transform().SetPosition(glm::vec3(0, 1.5f, 0));
  line.kite = world.CreateObject("OpponentKite");
  line.kite->transform().SetPosition(at);
  line.kite->AddComponent<Rigidbody>()->isKinematic = true;
  line.rope = line.kite->AddComponent<EnemyRope>();
  line.rope->cubeMesh = ArtKit::Get().FindMesh("box");
  line.rope->lineMat = ArtKit::Get().SharedMaterial(glm::vec4(0, 0, 0, 1));
  line.rope->mainPoint = line.hand;
  const glm::vec3 anchors[] = {{-0.4f, 0, 0}, {0.4f, 0, 0}, {0, -0.5f, 0}};
  for (int i = 0; i < 3; ++i) {
    GameObject* anchor = world.CreateObject("Anchor" + std::to_string(i), &line.kite->transform());
    anchor->transform().SetLocalPosition(anchors[i]);
    line.rope->points.push_back(anchor);
  }
  return line;
}

// Three anchors, three solid "Enemy" segments on the opponents' line layer, each running from its
// anchor to the hand wherever the kite goes, with the cross-section of the line.
TEST(EnemyRopeTest, SegmentsFollowTheAnchorsAndAreSolidEnemyLines) {
  Engine engine;
  OpponentLine line = MakeOpponentLine(engine.world(), glm::vec3(10, 20, 5));
  engine.AdvanceFrame(Engine::kHeadlessFrame);
  ASSERT_EQ(line.rope->ringObjects.size(), 3u);
  EXPECT_EQ(line.rope->index, 3);
  const glm::vec3 places[] = {{10, 20, 5}, {-12, 30, 8}, {0, 25, 0.5f}};
  for (const glm::vec3& place : places) {
    line.kite->transform().SetPosition(place);
    line.kite->transform().Rotate(glm::vec3(0, 40, 10));
    engine.AdvanceFrame(Engine::kHeadlessFrame);
    for (size_t i = 0; i < 3; ++i) {
      SCOPED_TRACE(testing::Message() << "kite at " << place.x << " " << place.y << " " << place.z << ", segment " << i);
      GameObject& holder = *line.rope->ringObjects[i];
      GameObject& box = holder.transform().GetChild(0)->gameObject();
      EXPECT_EQ(holder.name, "Enemy ring #" + std::to_string(i));
      EXPECT_EQ(holder.tag, "Enemy");
      EXPECT_EQ(box.tag, "Enemy");
      EXPECT_EQ(box.layer, rope::kEnemyLineLayer);
      ASSERT_NE(box.GetComponent<BoxCollider>(), nullptr);
      EXPECT_FALSE(box.GetComponent<BoxCollider>()->isTrigger);
      const auto [anchorEnd, handEnd] = BoxEnds(holder);
      EXPECT_LT(glm::length(anchorEnd - line.rope->points[i]->transform().position()), 1e-3f);
      EXPECT_LT(glm::length(handEnd - line.hand->transform().position()), 1e-3f);
      EXPECT_NEAR(box.transform().lossyScale().x, 0.02f, 1e-5f);
      EXPECT_NEAR(box.transform().lossyScale().z, 0.02f, 1e-5f);
      EXPECT_EQ(box.transform().parent()->parent(), &line.kite->transform()) << "the line is part of the kite";
    }
  }
}

// A line whose anchor sits on its hand keeps a sliver of a box in place of a NaN; it straightens
// out again when the kite moves off.
TEST(EnemyRopeTest, AnchorOnTheHandStaysFinite) {
  Engine engine;
  OpponentLine line = MakeOpponentLine(engine.world(), glm::vec3(10, 20, 5));
  engine.AdvanceFrame(Engine::kHeadlessFrame);
  line.kite->transform().SetPosition(line.hand->transform().position() + glm::vec3(0.4f, 0, 0));  // anchor 0 on the hand
  Steps(engine, 3);
  const Transform& box = *line.rope->ringObjects[0]->transform().GetChild(0);
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_TRUE(std::isfinite(box.position()[axis]));
    EXPECT_TRUE(std::isfinite(box.lossyScale()[axis]));
  }
  EXPECT_LE(box.lossyScale().y, 2 * rope::kMinSegmentLength);
  line.kite->transform().SetPosition(glm::vec3(5, 15, 0));
  engine.AdvanceFrame(Engine::kHeadlessFrame);
  EXPECT_LT(glm::length(BoxEnds(*line.rope->ringObjects[0]).first - line.rope->points[0]->transform().position()), 1e-3f);
}

// A player-like line — a chain of thin kinematic trigger boxes on the player's line layer, laid
// the same way — swoops across the opponent's line between two steps: the contact is reported with
// an "Enemy" segment whose line is found up its parents, even with the lines kept apart from the
// rest of the world.
class ContactTags : public Component {
 public:
  std::vector<std::string> tags;
  std::vector<GameObject*> others;
  void OnTriggerEnter(const Contact& c) override {
    tags.push_back(c.otherTag);
    others.push_back(c.other);
  }
};

TEST(EnemyRopeTest, CrossingPlayerLineTouchesAnEnemySegment) {
  Engine engine;
  World& world = engine.world();
  rope::KeepLinesApart(world.System<Physics>());
  OpponentLine line = MakeOpponentLine(world, glm::vec3(0, 20, 30));  // crosses z = 20 at 14 high
  const glm::vec3 playerHand(0, 1.5f, 20);
  constexpr int kSegments = 10;
  constexpr float kLength = 30.0f;
  GameObject* playerKite = world.CreateObject("PlayerKite");
  std::vector<GameObject*> chain;
  std::vector<ContactTags*> heard;
  const rope::SegmentStyle style{"Player", rope::kPlayerLineLayer, 0.05f, ArtKit::Get().FindMesh("box"), nullptr,
                                 rope::SegmentStyle::Collision::Trigger};
  for (int i = 0; i < kSegments; ++i) {
    GameObject* holder = rope::CreateSegment(world, "PlayerRope #" + std::to_string(i), playerKite->transform(), style);
    GameObject& box = holder->transform().GetChild(0)->gameObject();
    box.AddComponent<Rigidbody>()->isKinematic = true;
    heard.push_back(box.AddComponent<ContactTags>());
    chain.push_back(holder);
  }
  // The fastest swoop: 180 degrees a second about the hand, in the plane across the opponent's line.
  auto lay = [&](int step) {
    const float a = glm::radians(150.0f - 180.0f * Time::kFixedStep * static_cast<float>(step));
    const glm::vec3 kite = playerHand + kLength * glm::vec3(std::cos(a), std::sin(a), 0);
    playerKite->transform().SetPosition(kite);
    for (int i = 0; i < kSegments; ++i)
      rope::LaySegment(chain[static_cast<size_t>(i)]->transform(), Lerp(playerHand, kite, float(i) / kSegments),
                       Lerp(playerHand, kite, float(i + 1) / kSegments));
  };
  engine.AdvanceFrame(0.0f);  // the opponent's line is built
  for (int step = 0; step < 60; ++step) {
    lay(step);
    Steps(engine, 1);
  }
  size_t contacts = 0;
  for (const ContactTags* segment : heard) {
    contacts += segment->tags.size();
    for (size_t i = 0; i < segment->tags.size(); ++i) {
      EXPECT_EQ(segment->tags[i], "Enemy");
      EXPECT_EQ(segment->others[i]->GetComponentInParent<EnemyRope>(), line.rope);
    }
  }
  EXPECT_GT(contacts, 0u) << "the crossing was seen";
}

/// Turns its kite about the vertical every physics step, as a pilot heading round does.
class Turner : public Component {
 public:
  float degreesPerStep = 3.0f;
  void FixedUpdate() override { transform().Rotate(glm::vec3(0, 1, 0), degreesPerStep, Space::World); }
};

// The opponent's kite turns every physics step and its line's boxes are the kite's children: laid
// only once a frame they would swing about the kite with each turn, more than a unit near the
// hand, and touch what the drawn line never comes near. A player's segment lies where a 3-degree
// turn would swing the line, 1.4 units beside the drawn line: nothing touches it.
TEST(EnemyRopeTest, ATurningKitesLineTouchesOnlyWhatItIsDrawnAcross) {
  Engine engine;
  World& world = engine.world();
  rope::KeepLinesApart(world.System<Physics>());
  GameObject* hand = world.CreateObject("Hand");
  hand->transform().SetPosition(glm::vec3(0, 1.5f, 0));
  GameObject* kite = world.CreateObject("OpponentKite");
  kite->transform().SetPosition(glm::vec3(0, 20, 30));
  kite->AddComponent<Rigidbody>()->isKinematic = true;
  kite->AddComponent<Turner>();  // the pilot comes before the line, as the kite is built
  auto* rope = kite->AddComponent<EnemyRope>();
  rope->cubeMesh = ArtKit::Get().FindMesh("box");
  rope->mainPoint = hand;
  rope->points = {world.CreateObject("Bridle", &kite->transform())};
  const rope::SegmentStyle style{"Player", rope::kPlayerLineLayer, 0.05f, ArtKit::Get().FindMesh("box"), nullptr,
                                 rope::SegmentStyle::Collision::Trigger};
  GameObject* holder = rope::CreateSegment(world, "PlayerRope", world.CreateObject("PlayerKite")->transform(), style);
  // The drawn line turned 3 degrees about the kite, from 2 to 4 up.
  rope::LaySegment(holder->transform(), glm::vec3(-1.53f, 2.0f, 0.85f), glm::vec3(-1.36f, 4.0f, 4.1f));
  GameObject& box = holder->transform().GetChild(0)->gameObject();
  box.AddComponent<Rigidbody>()->isKinematic = true;
  auto* heard = box.AddComponent<ContactTags>();
  Steps(engine, 30);  // the kite turns on the spot; its bridle, at its middle, stays where it is
  EXPECT_TRUE(heard->tags.empty()) << "a swung line touched it";
}

// The relaunch puts the kite back where its first anchor is now; the cut stops its animation.
TEST(EnemyRopeTest, RelaunchAndCut) {
  Engine engine;
  OpponentLine line = MakeOpponentLine(engine.world(), glm::vec3(10, 20, 5));
  auto* animator = line.kite->AddComponent<Animator>();
  engine.AdvanceFrame(Engine::kHeadlessFrame);
  line.kite->transform().SetPosition(glm::vec3(-3, 12, 7));
  const glm::vec3 anchor = line.rope->points[0]->transform().position();
  line.rope->reFlyKite();
  EXPECT_EQ(line.kite->transform().position(), anchor);
  line.rope->KiteIsCut();
  EXPECT_FALSE(animator->enabled());
}

// The stand-alone rope: without its winder it says so and builds nothing; with ten segments the
// fifth sits 4/9 of the way from the winder to the holder, and something across the rope is named.
TEST(KiteRopeTest, SegmentsBetweenWinderAndHolder) {
  for (bool withWinder : {false, true}) {
    SCOPED_TRACE(withWinder ? "with a winder" : "without a winder");
    Engine engine;
    World& world = engine.world();
    Log::Clear();
    GameObject* winder = world.CreateObject("Winder");
    winder->AddComponent<Rigidbody>()->isKinematic = true;
    GameObject* holder = world.CreateObject("Holder");
    holder->transform().SetPosition(glm::vec3(9, 18, 0));
    GameObject* wall = world.CreateObject("Wall");
    wall->transform().SetPosition(glm::vec3(4.5f, 9, 0));
    wall->AddComponent<BoxCollider>()->size = glm::vec3(0.2f, 4, 4);
    GameObject* rope = world.CreateObject("Rope");
    auto* kiteRope = rope->AddComponent<KiteRope>();
    kiteRope->kite = rope;
    kiteRope->player = holder;
    if (withWinder) kiteRope->ropeWinder = winder;
    Steps(engine, 1);
    EXPECT_EQ(Log::Contains("KiteRope: kite, player or ropeWinder is not assigned"), !withWinder);
    EXPECT_EQ(rope->transform().childCount(), withWinder ? 10 : 0);
    EXPECT_EQ(Log::Contains("Collision detected with: Wall"), withWinder);
    if (!withWinder) continue;
    Transform* fifth = rope->transform().Find("RopeSegment_4");
    ASSERT_NE(fifth, nullptr);
    EXPECT_LT(glm::length(fifth->position() - glm::vec3(4, 8, 0)), 1e-4f);
    EXPECT_FALSE(Log::Contains("Collision detected with: RopeSegment")) << "the rope does not see itself";
  }
}

}  // namespace
}  // namespace kf
