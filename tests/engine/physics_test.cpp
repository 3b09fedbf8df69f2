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

}  // namespace
}  // namespace kf
