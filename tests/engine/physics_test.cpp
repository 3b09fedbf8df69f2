// Colliders, triggers, bodies, contacts, ray casts and the spring joint, stepped one fixed step at
// a time.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/scene/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SpringJoint.h"
#include "engine/scene/MathUtil.h"
#include "engine/scene/Time.h"

namespace kf {
namespace {

// Writes every contact callback as "enter Other", "stay Other", "exit Other", "hit Other".
class ContactLog : public Component {
 public:
  std::vector<std::string> lines;
  std::vector<Contact> contacts;
  std::function<void(const Contact&)> onEnter;
  void OnTriggerEnter(const Contact& c) override {
    Note("enter", c);
    if (onEnter) onEnter(c);
  }
  void OnTriggerStay(const Contact& c) override { Note("stay", c); }
  void OnTriggerExit(const Contact& c) override { Note("exit", c); }
  void OnCollisionEnter(const Contact& c) override {
    Note("hit", c);
    if (onEnter) onEnter(c);
  }
  int Count(const std::string& line) const {
    int n = 0;
    for (const auto& l : lines) n += l == line ? 1 : 0;
    return n;
  }

 private:
  void Note(const char* kind, const Contact& c) {
    lines.push_back(std::string(kind) + " " + c.otherName);
    contacts.push_back(c);
  }
};

// Moves its object by a fixed amount on every fixed step, as the kite and line code does.
class Mover : public Component {
 public:
  glm::vec3 step{0.0f};
  void FixedUpdate() override { transform().Translate(step, Space::World); }
};

class PhysicsTest : public ::testing::Test {
 protected:
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.AdvanceFrame(Time::kFixedStep);
  }
  GameObject* Box(const std::string& name, const glm::vec3& position, const glm::vec3& size, bool trigger,
                  Transform* parent = nullptr) {
    GameObject* o = world().CreateObject(name, parent);
    o->transform().SetPosition(position);
    o->transform().SetLocalScale(size);  // line segments are scaled unit boxes
    o->AddComponent<BoxCollider>()->isTrigger = trigger;
    return o;
  }
  Rigidbody* Body(GameObject* o, bool kinematic) {
    auto* rb = o->AddComponent<Rigidbody>();
    rb->isKinematic = kinematic;
    return rb;
  }
  World& world() { return engine.world(); }

  Engine engine;
};

// The player's line: a kinematic kite whose first segment is a thin trigger box, swept by code
// across a row of thin solid enemy segments that have no rigid body.
TEST_F(PhysicsTest, ThinSegmentSweptAcrossARowEntersAndExitsEachOnce) {
  struct Case {
    float speed;
    float yaw;
  };
  for (Case c : {Case{0.004f, 0.0f}, Case{0.03f, 0.0f}, Case{0.03f, 35.0f}}) {
    SCOPED_TRACE(testing::Message() << "speed " << c.speed << " yaw " << c.yaw);
    Engine fresh;
    World& w = fresh.world();
    GameObject* kite = w.CreateObject("Kite");
    kite->AddComponent<Rigidbody>()->isKinematic = true;
    kite->AddComponent<Mover>()->step = glm::vec3(c.speed, 0, 0);
    GameObject* segment = w.CreateObject("PlayerRope #0", &kite->transform());
    segment->transform().SetLocalScale(glm::vec3(0.02f, 2.0f, 0.02f));
    segment->transform().SetLocalEulerAngles(glm::vec3(0, c.yaw, 20));
    segment->AddComponent<BoxCollider>()->isTrigger = true;
    auto* log = segment->AddComponent<ContactLog>();
    std::vector<ContactLog*> enemies;
    for (int i = 0; i < 4; ++i) {
      GameObject* e = w.CreateObject("Enemy ring #" + std::to_string(i));
      e->tag = "Enemy";
      e->transform().SetPosition(glm::vec3(0.5f + 0.5f * i, 0, 0));
      e->transform().SetLocalScale(glm::vec3(0.02f, 2.0f, 0.02f));
      e->transform().SetLocalEulerAngles(glm::vec3(90, 0, 0));
      e->AddComponent<BoxCollider>();
      enemies.push_back(e->AddComponent<ContactLog>());
    }
    const int steps = static_cast<int>(2.6f / c.speed);
    for (int i = 0; i < steps; ++i) fresh.AdvanceFrame(Time::kFixedStep);
    for (int i = 0; i < 4; ++i) {
      const std::string name = "Enemy ring #" + std::to_string(i);
      EXPECT_EQ(log->Count("enter " + name), 1) << name;
      EXPECT_EQ(log->Count("exit " + name), 1) << name;
      if (c.speed < 0.01f) {
        EXPECT_GT(log->Count("stay " + name), 0) << name;
      }
      EXPECT_EQ(enemies[i]->Count("enter PlayerRope #0"), 1);
      EXPECT_EQ(enemies[i]->Count("exit PlayerRope #0"), 1);
    }
    EXPECT_EQ(log->contacts.front().otherTag, "Enemy");
  }
}

// A cut kite held kinematic, then let go: it falls under gravity and reports the ground once.
TEST_F(PhysicsTest, ReleasedBodyFallsOntoTheGroundAndReportsOneCollision) {
  GameObject* ground = Box("Ground", glm::vec3(0, -0.5f, 0), glm::vec3(20, 1, 20), false);
  ground->tag = "Finish";
  auto* groundLog = ground->AddComponent<ContactLog>();
  GameObject* root = world().CreateObject("CutKite");
  root->transform().SetPosition(glm::vec3(0, 4, 0));
  Rigidbody* rb = Body(root, true);
  GameObject* body = Box("KiteBody", glm::vec3(0, 4, 0), glm::vec3(0.6f, 0.1f, 0.6f), false, &root->transform());
  auto* bodyLog = body->AddComponent<ContactLog>();
  auto* rootLog = root->AddComponent<ContactLog>();

  Steps(25);
  EXPECT_FLOAT_EQ(root->transform().position().y, 4.0f) << "kinematic bodies stay where code puts them";
  rb->isKinematic = false;
  rb->useGravity = false;
  Steps(25);
  EXPECT_FLOAT_EQ(root->transform().position().y, 4.0f) << "no gravity, no fall";
  rb->useGravity = true;
  Steps(150);

  EXPECT_NEAR(root->transform().position().y, 0.05f, 0.02f);
  EXPECT_NEAR(body->transform().position().y, 0.05f, 0.02f) << "the child collider rides along";
  EXPECT_EQ(bodyLog->lines, std::vector<std::string>{"hit Ground"});
  EXPECT_EQ(rootLog->lines, std::vector<std::string>{"hit Ground"}) << "the body's object hears its colliders";
  ASSERT_EQ(bodyLog->contacts.size(), 1u);
  EXPECT_EQ(bodyLog->contacts[0].otherTag, "Finish");
  EXPECT_LT(bodyLog->contacts[0].relativeVelocity.y, -5.0f);
  // The ground is told about the body that hit it, not the child collider.
  EXPECT_EQ(groundLog->lines, std::vector<std::string>{"hit CutKite"});
}

// The buy zones, money bags and tip box switch their trigger off and on with the player inside.
TEST_F(PhysicsTest, SwitchingASideOffEndsContactSilentlyAndOnAgainEntersAfresh) {
  struct Case {
    const char* what;
    bool zoneSide;
    bool deactivate;
  };
  for (Case c : {Case{"zone collider", true, false}, Case{"zone object", true, true},
                 Case{"player collider", false, false}, Case{"player object", false, true}}) {
    SCOPED_TRACE(c.what);
    Engine fresh;
    World& w = fresh.world();
    GameObject* zoneObj = w.CreateObject("MoneyBag");
    zoneObj->transform().SetLocalScale(glm::vec3(3));
    auto* zone = zoneObj->AddComponent<BoxCollider>();
    zone->isTrigger = true;
    auto* zoneLog = zoneObj->AddComponent<ContactLog>();
    GameObject* playerObj = w.CreateObject("Player");
    playerObj->AddComponent<Rigidbody>()->isKinematic = true;
    auto* player = playerObj->AddComponent<CapsuleCollider>();
    auto* playerLog = playerObj->AddComponent<ContactLog>();

    for (int i = 0; i < 3; ++i) fresh.AdvanceFrame(Time::kFixedStep);
    EXPECT_EQ(zoneLog->Count("enter Player"), 1);
    EXPECT_EQ(zoneLog->Count("stay Player"), 2);
    EXPECT_EQ(playerLog->Count("enter MoneyBag"), 1);

    auto turn = [&](bool on) {
      if (c.deactivate)
        (c.zoneSide ? zoneObj : playerObj)->SetActive(on);
      else
        (c.zoneSide ? static_cast<Collider*>(zone) : player)->SetEnabled(on);
    };
    turn(false);
    for (int i = 0; i < 3; ++i) fresh.AdvanceFrame(Time::kFixedStep);
    turn(true);
    for (int i = 0; i < 2; ++i) fresh.AdvanceFrame(Time::kFixedStep);

    EXPECT_EQ(zoneLog->Count("exit Player"), 0);
    EXPECT_EQ(playerLog->Count("exit MoneyBag"), 0);
    EXPECT_EQ(zoneLog->Count("enter Player"), 2);
    EXPECT_EQ(playerLog->Count("enter MoneyBag"), 2);
    EXPECT_EQ(zoneLog->Count("stay Player"), 3) << "no stays while off";
  }
}

TEST_F(PhysicsTest, CallbacksMayDestroyAndDisableWhatTheyTouch) {
  GameObject* zoneObj = Box("TipBox", glm::vec3(0), glm::vec3(4), true);
  auto* zoneLog = zoneObj->AddComponent<ContactLog>();
  std::vector<ContactLog*> visitors;
  for (int i = 0; i < 3; ++i) {
    GameObject* v = Box("Visitor" + std::to_string(i), glm::vec3(0.5f * i, 0, 0), glm::vec3(0.5f), false);
    Body(v, true);
    visitors.push_back(v->AddComponent<ContactLog>());
  }
  // The first contact destroys its visitor and switches the zone off; the rest of the step's
  // contacts must neither crash nor reach the switched-off zone.
  zoneLog->onEnter = [&](const Contact& c) {
    world().Destroy(c.other);
    zoneObj->GetComponent<BoxCollider>()->SetEnabled(false);
  };
  Steps(1);
  EXPECT_EQ(zoneLog->Count("enter Visitor0") + zoneLog->Count("enter Visitor1") + zoneLog->Count("enter Visitor2"), 1);
  Steps(3);
  EXPECT_EQ(zoneLog->lines.size(), 1u);
  zoneLog->onEnter = nullptr;
  zoneObj->GetComponent<BoxCollider>()->SetEnabled(true);
  Steps(1);
  EXPECT_EQ(zoneLog->lines.size(), 3u) << "the two survivors enter again";

  // A callback that destroys its own object: its contacts end there, without an exit.
  Ref<GameObject> third = &visitors[2]->gameObject();
  visitors[2]->onEnter = [&](const Contact&) { world().Destroy(third.get()); };
  zoneObj->SetActive(false);
  zoneObj->SetActive(true);
  Steps(3);
  EXPECT_FALSE(third);
  EXPECT_EQ(zoneLog->Count("exit Visitor2"), 0);
  EXPECT_EQ(zoneLog->Count("enter Visitor1"), 2);
  EXPECT_EQ(zoneLog->Count("stay Visitor1"), 2);
}

TEST_F(PhysicsTest, RaycastTakesTheNearestHitSkippingLayerTwoAndTriggers) {
  GameObject* ignored = Box("PlayerRope #0", glm::vec3(0, 0, 2), glm::vec3(1), false);
  ignored->layer = Physics::kIgnoreRaycastLayer;
  Box("Zone", glm::vec3(0, 0, 4), glm::vec3(1), true);
  GameObject* wall = Box("Wall", glm::vec3(0, 0, 6), glm::vec3(1), false);
  wall->layer = 5;
  Box("FarWall", glm::vec3(0, 0, 9), glm::vec3(1), false);

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 2), 100, hit));
  EXPECT_EQ(hit.gameObject, wall);
  EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 5.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);

  ASSERT_TRUE(Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1), 100, hit, Physics::kAllLayers, true));
  EXPECT_EQ(hit.gameObject->name, "Zone");
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1), 100, hit, ~(1 << 5)));
  EXPECT_EQ(hit.gameObject->name, "FarWall");
  EXPECT_FALSE(Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1), 5, hit)) << "too short";
  EXPECT_FALSE(Physics::Raycast(glm::vec3(0), glm::vec3(0, 1, 0), 100, hit));

  wall->transform().SetPosition(glm::vec3(0, 0, 20));  // moved by code, no step in between
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1), 100, hit));
  EXPECT_EQ(hit.gameObject->name, "FarWall");

  // Moved into the ray's path from well aside, a wall and a kinematic gate are hit at once.
  GameObject* gate = Box("Gate", glm::vec3(30, 0, 0), glm::vec3(1), false);
  Body(gate, true);
  wall->transform().SetPosition(glm::vec3(30, 0, 20));
  Steps(1);
  wall->transform().SetPosition(glm::vec3(0, 0, 7));
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1), 100, hit));
  EXPECT_EQ(hit.gameObject, wall);
  gate->transform().SetPosition(glm::vec3(0, 0, 3));
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1), 100, hit));
  EXPECT_EQ(hit.gameObject, gate);
}

TEST_F(PhysicsTest, PairsNeedABodyAndATriggerOrADynamicSide) {
  struct Case {
    const char* what;
    int aBody;  // 0 none, 1 kinematic, 2 dynamic
    bool aTrigger;
    int bBody;
    bool bTrigger;
    const char* expected;  // first line of A's log, or "" for none
  };
  const Case cases[] = {
      {"static trigger, static solid", 0, true, 0, false, ""},
      {"kinematic solid, static solid", 1, false, 0, false, ""},
      {"kinematic solid, kinematic solid", 1, false, 1, false, ""},
      {"kinematic trigger, static solid", 1, true, 0, false, "enter B"},
      {"static trigger, kinematic solid", 0, true, 1, false, "enter B"},
      {"static trigger, dynamic solid", 0, true, 2, false, "enter B"},
      {"kinematic solid, dynamic solid", 1, false, 2, false, "hit B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine fresh;
    World& w = fresh.world();
    auto make = [&](const char* name, int body, bool trigger, float x) {
      GameObject* o = w.CreateObject(name);
      o->transform().SetPosition(glm::vec3(x, 0, 0));
      if (body) {
        auto* rb = o->AddComponent<Rigidbody>();
        rb->isKinematic = body == 1;
        rb->useGravity = false;
      }
      o->AddComponent<BoxCollider>()->isTrigger = trigger;
      return o->AddComponent<ContactLog>();
    };
    ContactLog* a = make("A", c.aBody, c.aTrigger, 0);
    make("B", c.bBody, c.bTrigger, 0.9f);
    fresh.AdvanceFrame(Time::kFixedStep);
    EXPECT_EQ(a->lines.empty() ? std::string() : a->lines.front(), c.expected);
  }
}

TEST_F(PhysicsTest, CollidersOfOneBodyNeverMeetEachOther) {
  GameObject* kite = world().CreateObject("Kite");
  Body(kite, true);
  auto* log = kite->AddComponent<ContactLog>();
  Box("Frame", glm::vec3(0), glm::vec3(1), false, &kite->transform());
  Box("Segment", glm::vec3(0.2f, 0, 0), glm::vec3(1), true, &kite->transform());
  Steps(3);
  EXPECT_TRUE(log->lines.empty());
}

// The character's capsule lies down to fly: changing its direction at run time changes what it
// touches.
TEST_F(PhysicsTest, CapsuleDirectionSwitchesAtRunTime) {
  GameObject* player = world().CreateObject("TPSPlayer");
  Body(player, true);
  auto* capsule = player->AddComponent<CapsuleCollider>();
  capsule->radius = 0.3f;
  capsule->height = 3.0f;
  auto* log = player->AddComponent<ContactLog>();
  Box("KiteShop", glm::vec3(0, 0, 1.2f), glm::vec3(1, 1, 0.2f), true);
  Steps(2);
  EXPECT_TRUE(log->lines.empty());
  capsule->direction = 2;
  Steps(1);
  EXPECT_EQ(log->lines, std::vector<std::string>{"enter KiteShop"});
  capsule->direction = 1;
  Steps(1);
  EXPECT_EQ(log->Count("exit KiteShop"), 1);
}

TEST_F(PhysicsTest, MovePositionAndVelocityDriveBodies) {
  GameObject* lift = world().CreateObject("Lift");
  Rigidbody* kinematic = Body(lift, true);
  GameObject* ball = world().CreateObject("Ball");
  Rigidbody* dynamic = Body(ball, false);
  dynamic->useGravity = false;
  ball->AddComponent<SphereCollider>();
  ball->transform().SetPosition(glm::vec3(10, 0, 0));

  kinematic->MovePosition(glm::vec3(1, 2, 3));
  EXPECT_EQ(lift->transform().position(), glm::vec3(0)) << "moves happen at the step";
  dynamic->SetVelocity(glm::vec3(0, 0, 5));
  Steps(50);
  EXPECT_EQ(lift->transform().position(), glm::vec3(1, 2, 3));
  EXPECT_NEAR(ball->transform().position().z, 5.0f, 0.01f);

  dynamic->AddForce(glm::vec3(0, 0, -5), ForceMode::VelocityChange);
  Steps(1);
  EXPECT_NEAR(dynamic->velocity().z, 0.0f, 1e-4f);
  ball->transform().SetPosition(glm::vec3(-3, 0, 0));  // code may still place a dynamic body
  Steps(1);
  EXPECT_NEAR(ball->transform().position().x, -3.0f, 1e-4f);
}

// A caught kite hung on the player's kite: it settles below the anchor by the stretch that
// carries its weight, beyond the slack the joint allows.
TEST_F(PhysicsTest, SpringJointHoldsAWeightBeyondItsSlack) {
  GameObject* kite = world().CreateObject("Kite");
  kite->transform().SetPosition(glm::vec3(0, 10, 0));
  Rigidbody* holder = Body(kite, true);
  GameObject* caught = world().CreateObject("CaughtKite");
  caught->transform().SetPosition(glm::vec3(0, 10, 0));
  Rigidbody* weight = Body(caught, false);
  weight->angularDrag = 1.0f;
  caught->AddComponent<SphereCollider>()->radius = 0.1f;
  auto* joint = caught->AddComponent<SpringJoint>();
  joint->spring = 100.0f;
  joint->damper = 2.0f;
  joint->maxDistance = 1.0f;
  joint->connectedBody = holder;
  Steps(400);
  EXPECT_NEAR(caught->transform().position().y, 10.0f - 1.0f - 9.81f / 100.0f, 0.03f);
  EXPECT_NEAR(caught->transform().position().x, 0.0f, 0.01f);
}


// Scenery ground as a triangle mesh: bodies land on it and rays find it, with the object's scale.
TEST_F(PhysicsTest, MeshGroundCatchesBodiesAndRays) {
  GameObject* ground = world().CreateObject("Field");
  ground->tag = "Finish";
  ground->transform().SetLocalScale(glm::vec3(10, 1, 10));
  ground->AddComponent<MeshCollider>()->SetMesh({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}}, {0, 2, 1, 0, 3, 2});
  GameObject* ball = world().CreateObject("Ball");
  ball->transform().SetPosition(glm::vec3(7, 2, -7));  // inside the scaled mesh only
  Body(ball, false);
  ball->AddComponent<SphereCollider>()->radius = 0.25f;
  auto* log = ball->AddComponent<ContactLog>();
  Steps(100);
  EXPECT_NEAR(ball->transform().position().y, 0.25f, 0.02f);
  EXPECT_EQ(log->Count("hit Field"), 1);

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(glm::vec3(-9, 5, 9), glm::vec3(0, -1, 0), 10, hit));
  EXPECT_EQ(hit.gameObject, ground);
  EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
  EXPECT_NEAR(std::abs(hit.normal.y), 1.0f, 1e-3f);
}


// --- kite lines: layers and the swept test ------------------------------------------------------

// The game's lines: the player's on layer 2 (its first segment's layer), the opponents' on a layer
// of their own. Each meets the other only: never houses, characters, zones or kite bodies.
constexpr int kPlayerLineLayer = Physics::kIgnoreRaycastLayer;
constexpr int kEnemyLineLayer = 9;

void KeepLinesApart(Physics& physics) {
  for (int layer = 0; layer < Physics::kLayerCount; ++layer) {
    physics.SetLayersCollide(kPlayerLineLayer, layer, layer == kEnemyLineLayer);
    physics.SetLayersCollide(kEnemyLineLayer, layer, layer == kPlayerLineLayer);
  }
}

// Lays a thin box from p to q: centred, +y along the line, the length as its y scale.
void LaySegment(Transform& t, const glm::vec3& p, const glm::vec3& q, float width) {
  const glm::vec3 along = q - p;
  t.SetPosition(0.5f * (p + q));
  t.SetRotation(LookRotation(along, glm::vec3(0, 0, 1)) * glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
  t.SetLocalScale(glm::vec3(width, glm::length(along), width));
}

// One segment of a kite line, a child of its kite: a trigger on the player's line, solid and
// tagged "Enemy" on an opponent's.
GameObject* LineSegment(World& w, const std::string& name, GameObject& kite, int layer, bool trigger) {
  GameObject* s = w.CreateObject(name, &kite.transform());
  s->layer = layer;
  s->tag = trigger ? "Player" : "Enemy";
  s->AddComponent<BoxCollider>()->isTrigger = trigger;
  return s;
}

GameObject* KiteBody(World& w, const std::string& name, const glm::vec3& position) {
  GameObject* kite = w.CreateObject(name);
  kite->transform().SetPosition(position);
  kite->AddComponent<Rigidbody>()->isKinematic = true;
  kite->AddComponent<BoxCollider>()->size = glm::vec3(1.0f, 1.0f, 0.1f);
  return kite;
}

// A kite on its line: a chain of thin boxes from the hand to the kite, re-laid by code on every
// fixed step after the kite has moved along `path`.
class KiteLine : public Component {
 public:
  glm::vec3 hand{0.0f};
  float width = 0.05f;
  std::function<glm::vec3(int step)> path;  // where the kite is after fixed step n
  std::function<glm::vec3(int step)> handPath;  // where the hand is, when it moves
  std::vector<GameObject*> segments;
  int step = 0;

  void FixedUpdate() override {
    ++step;
    Lay();
  }
  void Lay() {
    if (path) transform().SetPosition(path(step));
    if (handPath) hand = handPath(step);
    const glm::vec3 kite = transform().position();
    const float n = static_cast<float>(segments.size());
    for (size_t i = 0; i < segments.size(); ++i)
      LaySegment(segments[i]->transform(), Lerp(hand, kite, static_cast<float>(i) / n),
                 Lerp(hand, kite, static_cast<float>(i + 1) / n), width);
  }
};

struct LineSetup {
  std::string kite;
  std::string segment;  // segment i is named segment + i
  int layer;
  bool trigger;
  float width;
  glm::vec3 hand;
  std::function<glm::vec3(int step)> path;
  bool segmentBodies = false;  // each segment a kinematic body of its own
};

KiteLine* MakeKiteLine(World& w, const LineSetup& setup) {
  constexpr int kSegments = 20;
  GameObject* kite = KiteBody(w, setup.kite, setup.path(0));
  auto* line = kite->AddComponent<KiteLine>();
  line->hand = setup.hand;
  line->width = setup.width;
  line->path = setup.path;
  for (int i = 0; i < kSegments; ++i) {
    GameObject* segment = LineSegment(w, setup.segment + std::to_string(i), *kite, setup.layer, setup.trigger);
    if (setup.segmentBodies) segment->AddComponent<Rigidbody>()->isKinematic = true;
    line->segments.push_back(segment);
  }
  line->Lay();
  return line;
}

// The player's line segment runs straight through each thing a kite line meets in the world. With
// the lines' layers kept apart it meets the other line only, and the pairs it must not make are
// never made.
TEST_F(PhysicsTest, LineLayersMeetTheOtherLineOnlyAndMakeNoOtherPairs) {
  struct Case {
    const char* what;
    std::function<void(World&)> build;  // puts a thing named "B" across x = 0, y = 1
    bool meetsWhenKeptApart;
  };
  const Case cases[] = {
      {"the other line",
       [](World& w) {
         GameObject* kite = KiteBody(w, "EnemyKite", glm::vec3(0, 30, 20));
         LaySegment(LineSegment(w, "B", *kite, kEnemyLineLayer, false)->transform(), glm::vec3(0, 1, -3),
                    glm::vec3(0, 1, 3), 0.02f);
       },
       true},
      {"a house", [](World& w) { w.CreateObject("B")->AddComponent<BoxCollider>()->size = glm::vec3(4, 3, 4); },
       false},
      {"a walking character",
       [](World& w) {
         GameObject* c = w.CreateObject("B");
         c->transform().SetPosition(glm::vec3(0, 1, 0));
         c->AddComponent<Rigidbody>()->isKinematic = true;
         c->AddComponent<CapsuleCollider>();
       },
       false},
      {"a buy zone",
       [](World& w) {
         GameObject* z = w.CreateObject("B");
         z->transform().SetPosition(glm::vec3(0, 1, 0));
         z->AddComponent<BoxCollider>()->isTrigger = true;
       },
       false},
      {"the other kite's body", [](World& w) { KiteBody(w, "B", glm::vec3(0, 1, 0)); }, false},
  };
  for (const Case& c : cases) {
    for (bool keptApart : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.what << (keptApart ? ", lines kept apart" : ", all layers meet"));
      Engine fresh;
      World& w = fresh.world();
      if (keptApart) KeepLinesApart(w.System<Physics>());
      GameObject* kite = KiteBody(w, "PlayerKite", glm::vec3(0, 40, 0));
      LaySegment(LineSegment(w, "PlayerRope #0", *kite, kPlayerLineLayer, true)->transform(), glm::vec3(-3, 1, 0),
                 glm::vec3(3, 1, 0), 0.05f);
      auto* log = kite->AddComponent<ContactLog>();
      c.build(w);
      for (int i = 0; i < 3; ++i) fresh.AdvanceFrame(Time::kFixedStep);
      const bool meets = !keptApart || c.meetsWhenKeptApart;
      const std::vector<std::string> expected = {"enter B", "stay B", "stay B"};
      EXPECT_EQ(log->lines, meets ? expected : std::vector<std::string>{});
      EXPECT_EQ(w.System<Physics>().candidatePairCount(), meets ? 1u : 0u);
    }
  }
}

// An opponent's line swept through a character standing on the ground: kept apart by the layers it
// neither pushes nor touches them.
TEST_F(PhysicsTest, KeptApartAnOpponentsLinePushesNoCharacter) {
  for (bool keptApart : {false, true}) {
    SCOPED_TRACE(keptApart ? "lines kept apart" : "all layers meet");
    Engine fresh;
    World& w = fresh.world();
    if (keptApart) KeepLinesApart(w.System<Physics>());
    GameObject* ground = w.CreateObject("Ground");
    ground->transform().SetPosition(glm::vec3(0, -0.5f, 0));
    ground->AddComponent<BoxCollider>()->size = glm::vec3(40, 1, 40);
    GameObject* character = w.CreateObject("Opponent");
    character->transform().SetPosition(glm::vec3(0, 1, 0));
    character->AddComponent<Rigidbody>()->freezeRotation = true;
    character->AddComponent<CapsuleCollider>();
    auto* log = character->AddComponent<ContactLog>();
    // A low line from a hand beside the character, its kite sweeping from one side to the other.
    MakeKiteLine(w, {"EnemyKite", "Enemy ring #", kEnemyLineLayer, false, 0.02f, glm::vec3(-5, 1, 0),
                     [](int step) { return glm::vec3(25, 1, -10.0f + 0.5f * static_cast<float>(step)); }});
    for (int i = 0; i < 40; ++i) fresh.AdvanceFrame(Time::kFixedStep);
    const glm::vec3 moved = character->transform().position() - glm::vec3(0, 1, 0);
    EXPECT_EQ(glm::length(glm::vec2(moved.x, moved.z)) > 0.05f, !keptApart);
    EXPECT_EQ(log->Count("hit EnemyKite") > 0, !keptApart);
  }
}

// Kept apart again while touching, the pair ends with an exit; allowed again, it enters afresh.
TEST_F(PhysicsTest, LayersChangedAtRunTimeEndAndStartPairs) {
  Physics& physics = world().System<Physics>();
  GameObject* kite = KiteBody(world(), "PlayerKite", glm::vec3(0, 40, 0));
  LaySegment(LineSegment(world(), "PlayerRope #0", *kite, kPlayerLineLayer, true)->transform(), glm::vec3(-3, 1, 0),
             glm::vec3(3, 1, 0), 0.05f);
  auto* log = kite->AddComponent<ContactLog>();
  Box("Zone", glm::vec3(0, 1, 0), glm::vec3(1), true);
  Steps(1);
  physics.SetLayersCollide(kPlayerLineLayer, 0, false);
  EXPECT_FALSE(physics.LayersCollide(0, kPlayerLineLayer));
  Steps(2);
  physics.SetLayersCollide(0, kPlayerLineLayer, true);
  Steps(1);
  EXPECT_EQ(log->lines, (std::vector<std::string>{"enter Zone", "exit Zone", "enter Zone"}));

  // A zone moved onto another layer is judged by its new layer.
  world().Find("Zone")->layer = 5;
  physics.SetLayersCollide(kPlayerLineLayer, 5, false);
  Steps(1);
  EXPECT_EQ(log->Count("exit Zone"), 2);
  EXPECT_EQ(physics.candidatePairCount(), 0u);
}

// A cut kite falls with its line. Its solid line segment on the line layer stands apart from the
// kite's body, so the kite lands on its own box; on the body's layer the segment would join the
// body's shape and hold the kite up on its lower end. Layers changed at run time re-decide it.
TEST_F(PhysicsTest, SegmentsOnAnotherLayerStandApartFromTheirBody) {
  constexpr int kMissesGround = 7;
  constexpr float kFellThrough = -1.0f;
  struct Case {
    const char* what;
    int layer;
    int laterLayer;
    int laterBodyLayer;
    float restingHeight;
  };
  const Case cases[] = {
      {"on the line layer", kEnemyLineLayer, kEnemyLineLayer, 0, 0.1f},
      {"on the body's layer", 0, 0, 0, 3.0f},
      {"moved to the line layer in flight", 0, kEnemyLineLayer, 0, 0.1f},
      {"moved to the body's layer in flight", kEnemyLineLayer, 0, 0, 3.0f},
      {"joined by the body moving to the line layer", kEnemyLineLayer, kEnemyLineLayer, kEnemyLineLayer, 3.0f},
      {"the body moved to a layer that misses the ground", kEnemyLineLayer, kEnemyLineLayer, kMissesGround,
       kFellThrough},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine fresh;
    World& w = fresh.world();
    w.System<Physics>().SetLayersCollide(kMissesGround, 0, false);
    GameObject* ground = w.CreateObject("Ground");
    ground->transform().SetPosition(glm::vec3(0, -0.5f, 0));
    ground->AddComponent<BoxCollider>()->size = glm::vec3(20, 1, 20);
    GameObject* kite = w.CreateObject("CutKite");
    kite->transform().SetPosition(glm::vec3(0, 8, 0));
    auto* rb = kite->AddComponent<Rigidbody>();
    rb->freezeRotation = true;
    GameObject* picture = w.CreateObject("Picture", &kite->transform());  // the kite's box, as its first child
    picture->AddComponent<BoxCollider>()->size = glm::vec3(1, 0.2f, 1);
    GameObject* segment = LineSegment(w, "Enemy ring #0", *kite, c.layer, false);
    LaySegment(segment->transform(), glm::vec3(0, 8, 0), glm::vec3(0, 5, 0), 0.05f);
    for (int i = 0; i < 40; ++i) fresh.AdvanceFrame(Time::kFixedStep);
    segment->layer = c.laterLayer;
    kite->layer = picture->layer = c.laterBodyLayer;
    for (int i = 0; i < 200; ++i) fresh.AdvanceFrame(Time::kFixedStep);
    if (c.restingHeight == kFellThrough) {
      EXPECT_LT(kite->transform().position().y, -10.0f);
      continue;
    }
    EXPECT_NEAR(kite->transform().position().y, c.restingHeight, 0.03f);
    EXPECT_NEAR(segment->transform().position().y, c.restingHeight - 1.5f, 0.03f) << "the segment rides along";
  }
}

// Two kite lines of 20 segments cross at the fastest swoop a kite can do, and the contact is always
// seen, wherever along the lines they cross and at whatever angle.
//
// How fast a kite swoops: a held swoop turns the kite about the hand at `speed` degrees a second,
// and holding pull-in as well turns it a second time in the same step (the swoop rotation runs
// once for the swoop and once more in the pull-in branch), so the line sweeps at twice `speed`.
// The gameplay scene must keep `speed` at 90 at most (a full circle in four seconds) and the
// longest line at 30 units, so the fastest swoop is 180 degrees a second: the kite end moves 1.9
// units a step, 38 times the line's width. The sway turns the kite faster (above 325 degrees a
// second) but about a pivot beside the kite, a few units away, which moves the kite end less. The
// table also runs four times the fastest swoop: the kite end then moves 7.5 units a step, within
// the 10 beyond which a move counts as a jump and is not swept. Crossings fall halfway between two
// steps, where no step's pose has the lines touching (except the shallowest crossing near the
// hand).
TEST_F(PhysicsTest, LinesCrossedAtTheFastestSwoopAlwaysMeet) {
  constexpr float kLine = 30.0f;
  constexpr int kCrossingStep = 8;  // the lines cross between this step and the next
  const glm::vec3 hand(0, 1, 0);
  struct Case {
    float degreesPerSecond;
    float radius;  // where on the player's line they cross, from the hand
    float tilt;    // the other line against the swoop's plane, degrees
    bool segmentBodies;  // the other line's segments as kinematic bodies of their own
  };
  std::vector<Case> cases;
  for (float speed : {180.0f, 720.0f})
    for (float radius : {3.0f, 15.7f, 29.2f})  // at a joint of two segments, within one, at the kite
      for (float tilt : {90.0f, 30.0f, 8.0f})
        for (bool bodies : {false, true}) cases.push_back({speed, radius, tilt, bodies});

  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.degreesPerSecond << " deg/s, crossing " << c.radius << " from the hand, tilt "
                                    << c.tilt << (c.segmentBodies ? ", segments with bodies" : ""));
    Engine fresh;
    World& w = fresh.world();
    KeepLinesApart(w.System<Physics>());
    const float perStep = glm::radians(c.degreesPerSecond) * Time::kFixedStep;
    const float start = glm::radians(20.0f);
    auto swoop = [=](int step) {
      const float a = start + perStep * static_cast<float>(step);
      return hand + kLine * glm::vec3(std::cos(a), std::sin(a), 0);
    };
    KiteLine* player =
        MakeKiteLine(w, {"PlayerKite", "PlayerRope #", kPlayerLineLayer, true, 0.05f, hand, swoop});

    const float at = start + perStep * (kCrossingStep + 0.5f);
    const glm::vec3 crossing = hand + c.radius * glm::vec3(std::cos(at), std::sin(at), 0);
    const glm::vec3 along = glm::cos(glm::radians(c.tilt)) * glm::vec3(-std::sin(at), std::cos(at), 0) +
                            glm::sin(glm::radians(c.tilt)) * glm::vec3(0, 0, 1);
    // The other kite drifts along its line, so its segments move every step too.
    auto drift = [=](int step) {
      return crossing + (18.0f + 0.5f * std::sin(0.3f * static_cast<float>(step))) * along;
    };
    KiteLine* enemy = MakeKiteLine(
        w, {"EnemyKite", "Enemy ring #", kEnemyLineLayer, false, 0.02f, crossing - 11.3f * along, drift, c.segmentBodies});
    auto* playerLog = player->gameObject().AddComponent<ContactLog>();
    std::vector<ContactLog*> enemyLogs;  // on the segments: they hear their contacts however built
    for (GameObject* segment : enemy->segments) enemyLogs.push_back(segment->AddComponent<ContactLog>());

    int firstEnter = -1;
    for (int step = 1; step <= kCrossingStep + 6; ++step) {
      fresh.AdvanceFrame(Time::kFixedStep);
      if (firstEnter < 0 && !playerLog->lines.empty()) firstEnter = step;
    }
    EXPECT_NEAR(firstEnter, kCrossingStep + 1, 1) << "the step that swept across the other line";
    int enters = 0, exits = 0;
    for (const std::string& line : playerLog->lines) {
      EXPECT_EQ(line.rfind(" Enemy ring #"), line.find(' ')) << line;
      enters += line.rfind("enter", 0) == 0;
      exits += line.rfind("exit", 0) == 0;
    }
    EXPECT_GE(enters, 1);
    EXPECT_EQ(exits, enters) << "the lines part again";
    // The other line hears the player's segments at the crossing (two at a joint), and only those.
    const float crossed = c.radius / (kLine / 20);
    int heard = 0;
    for (const ContactLog* log : enemyLogs) {
      for (const std::string& line : log->lines) {
        ++heard;
        EXPECT_LE(std::abs(std::stof(line.substr(line.find('#') + 1)) + 0.5f - crossed), 1.0f) << line;
      }
    }
    EXPECT_GT(heard, 0);
  }
}

// The sweep judges the two lines' motion against each other, not the room each one swept: lines
// that swoop side by side never meet however far they move in a step, nor does a line whose kite
// end sweeps past another line, nor one that is put elsewhere in one jump.
TEST_F(PhysicsTest, SweptLinesThatNeverComeCloseDoNotMeet) {
  constexpr float kLine = 30.0f;
  const glm::vec3 hand(0, 1, 0);
  auto circle = [=](float radius, float lagDegrees, const glm::vec3& shift) {
    return [=](int step) {
      const float a = glm::radians(720.0f * Time::kFixedStep * static_cast<float>(step) - lagDegrees);
      return hand + shift + radius * glm::vec3(std::cos(a), std::sin(a), 0);
    };
  };
  struct Case {
    const char* what;
    std::function<glm::vec3(int)> otherHand, otherKite;
    std::function<glm::vec3(int)> playerKite = nullptr;  // swoops when not given
  };
  const glm::vec3 beyond = hand + glm::vec3(0, kLine + 0.5f, 0);
  auto standing = [](const glm::vec3& at) { return [=](int) { return at; }; };
  const Case cases[] = {
      // In the same plane, from 3 units out: never closer than 3 × sin 1° = 5 cm, though each step
      // the player's line sweeps 14° across where the other line is.
      {"one degree behind in the same plane", circle(3, 1, glm::vec3(0)), circle(kLine, 1, glm::vec3(0))},
      {"10 cm behind", circle(0, 0, glm::vec3(0, 0, 0.1f)), circle(kLine, 0, glm::vec3(0, 0, 0.1f))},
      {"standing half a unit beyond the kite's circle", standing(beyond - glm::vec3(0, 0, 10)),
       standing(beyond + glm::vec3(0, 0, 10))},
      // The kite put 40 units to the other side of a standing line, as a relaunch or a teleport does.
      {"jumped over in one step", standing(glm::vec3(0, 15, 0)), standing(glm::vec3(0, 25, 0)),
       [=](int step) { return hand + glm::vec3(step < 5 ? -20 : 20, 20, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine fresh;
    World& w = fresh.world();
    KeepLinesApart(w.System<Physics>());
    KiteLine* player = MakeKiteLine(w, {"PlayerKite", "PlayerRope #", kPlayerLineLayer, true, 0.05f, hand,
                                        c.playerKite ? c.playerKite : circle(kLine, 0, glm::vec3(0))});
    KiteLine* other =
        MakeKiteLine(w, {"EnemyKite", "Enemy ring #", kEnemyLineLayer, false, 0.02f, c.otherHand(0), c.otherKite});
    other->handPath = c.otherHand;
    auto* log = player->gameObject().AddComponent<ContactLog>();
    for (int i = 0; i < 60; ++i) fresh.AdvanceFrame(Time::kFixedStep);
    EXPECT_EQ(log->lines, std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace kf
