// The frame loop's contract: lifecycle order, fixed steps, time scale, routines, destroy, scenes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/scene/Random.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

namespace kf {
namespace {

// Drives a world frame by frame and compares what its components noted with the expected order,
// counts and times. Recorder components append to the shared g_calls list, while the small
// components declared inside a test keep counts or clock readings in their own fields. The
// fixture's constructor empties the list, and tests empty it again just before the step they look
// at, so that an expected list covers that step alone. Game time moves only when a test runs
// frames, so the same waits fall due in the same frames on every run.
std::vector<std::string> g_calls;

// The id is read when a callback runs, not when the component is added. A callback that runs
// before the id is set is therefore noted under the default "r".
class Recorder : public Component {
 public:
  std::string id = "r";
  void Awake() override { g_calls.push_back(id + ".Awake"); }
  void OnEnable() override { g_calls.push_back(id + ".OnEnable"); }
  void OnDisable() override { g_calls.push_back(id + ".OnDisable"); }
  void Start() override { g_calls.push_back(id + ".Start"); }
  void Update() override { g_calls.push_back(id + ".Update"); }
  void LateUpdate() override { g_calls.push_back(id + ".LateUpdate"); }
  void FixedUpdate() override { g_calls.push_back(id + ".FixedUpdate"); }
  void OnDestroy() override { g_calls.push_back(id + ".OnDestroy"); }
};

class FrameCounter : public Component {
 public:
  int fixed = 0, updates = 0;
  void FixedUpdate() override { ++fixed; }
  void Update() override { ++updates; }
};

class WorldTest : public test::GameTest {
 protected:
  WorldTest() { g_calls.clear(); }
  // The id is set after AddComponent returns, so anything that runs inside AddComponent is still
  // noted as "r". Tests that check the name on Awake put the call inside a build or add the
  // component to an inactive object.
  Recorder* Make(const std::string& id, Transform* parent = nullptr) {
    auto* r = world().CreateObject(id, parent)->AddComponent<Recorder>();
    r->id = id;
    return r;
  }
};

TEST_F(WorldTest, LifecycleRunsInFrameOrder) {
  // The open build holds Awake back until EndBuild, by which time Make has set the id. That is why
  // the first entry reads "a.Awake".
  world().BeginBuild();
  Make("a");
  world().EndBuild();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  g_calls.clear();
  Frames(1);  // 1/60 s: no fixed step yet (0.02 s)
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate"}));
  g_calls.clear();
  // Start is missing from this second list because it runs once, and the fixed step comes ahead of
  // Update within the frame.
  Frames(1);  // 2/60 s passes the first 0.02 s step
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(WorldTest, ComponentsOfABuildWakeWhenItEnds) {
  // The start value tells three outcomes apart: -1 means Awake has not run, 0 would mean it ran
  // before the field was filled in, and 7 means it ran after.
  int seen = -1;
  struct ReadsField : Component {
    int field = 0;
    int* out = nullptr;
    void Awake() override { *out = field; }
  };
  world().BeginBuild();
  auto* c = world().CreateObject("x")->AddComponent<ReadsField>();
  c->field = 7;
  c->out = &seen;
  EXPECT_EQ(seen, -1);
  world().EndBuild();
  EXPECT_EQ(seen, 7);
}

TEST_F(WorldTest, InactiveObjectsWakeOnFirstActivationAndDeactivationDisables) {
  Recorder* parent = Make("p");
  Recorder* child = Make("c", &parent->transform());
  g_calls.clear();
  child->gameObject().SetActive(false);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"c.OnDisable"}));
  g_calls.clear();
  // The child was switched off by itself beforehand, so it has no second OnDisable to receive and
  // only the parent's is noted. Its own flag and its parent's must both be on before OnEnable
  // comes, which is why the child is heard from again only once the parent returns.
  parent->gameObject().SetActive(false);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"p.OnDisable"}));
  EXPECT_FALSE(child->gameObject().activeInHierarchy());
  child->gameObject().SetActive(true);  // still under an inactive parent
  EXPECT_TRUE(g_calls.size() == 1);
  parent->gameObject().SetActive(true);
  EXPECT_EQ(g_calls.back(), "c.OnEnable");

  GameObject* sleeper = world().CreateObject("s");
  // Switching the object off before adding the component keeps Awake waiting for the first
  // activation. This also leaves time to set the id without a build.
  sleeper->SetActive(false);
  auto* late = sleeper->AddComponent<Recorder>();
  late->id = "s";
  g_calls.clear();
  sleeper->SetActive(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"s.Awake", "s.OnEnable"}));
}

TEST_F(WorldTest, CreatedDuringUpdateStartsNextFrame) {
  struct Spawner : Component {
    // Limits the spawner to one object; a second one in the next frame would add its own Awake and
    // OnEnable to the list.
    bool done = false;
    void Update() override {
      if (done) return;
      done = true;
      world().Instantiate([](World& w) {
        GameObject* o = w.CreateObject("n");
        o->AddComponent<Recorder>()->id = "n";
        return o;
      });
    }
  };
  world().CreateObject("spawner")->AddComponent<Spawner>();
  Frames(1);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"n.Awake", "n.OnEnable"}));
  g_calls.clear();
  Frames(1);
  // This is the frame in which the first 0.02 s step falls due, so finding Start at the front also
  // shows that it comes before a new component's first FixedUpdate.
  EXPECT_EQ(g_calls.front(), "n.Start");
}

TEST_F(WorldTest, FixedStepsFollowScaledTimeWithACap) {
  auto* counter = world().CreateObject("c")->AddComponent<FrameCounter>();
  Frames(60);
  EXPECT_EQ(counter->fixed, 50);  // one second of 0.02 s steps
  Time::setTimeScale(0.0f);
  Frames(60);
  EXPECT_EQ(counter->fixed, 50);    // paused: no fixed steps
  EXPECT_EQ(counter->updates, 120);  // but updates go on
  Time::setTimeScale(1.0f);
  // One second would call for 50 steps, but the cap lets 8 through, which takes the count from 50
  // to 58.
  engine.AdvanceFrame(1.0f);  // a one-second hitch runs at most 8 steps
  EXPECT_EQ(counter->fixed, 58);
}

// The second wait is started from inside the first one's callback, so it counts from the moment
// the first ended. The fields hold -1 until their callback runs. The tolerance of one and a half
// frames is there because a wait can only end on a frame, and the first one begins in the frame
// that runs Start.
TEST_F(WorldTest, RoutinesRunOnGameTimeAndChain) {
  struct Chain : Component {
    double first = -1, second = -1;
    void Start() override {
      StartRoutine(5.0f, [this] {
        first = Time::time();
        StartRoutine(1.0f, [this] { second = Time::time(); });
      });
    }
  };
  auto* chain = world().CreateObject("chain")->AddComponent<Chain>();
  Seconds(4.9);
  EXPECT_LT(chain->first, 0);
  Seconds(0.2);
  EXPECT_NEAR(chain->first, 5.0 + 1 / 60.0, 1.5 / 60.0);
  Time::setTimeScale(0.0f);
  Seconds(5);
  EXPECT_LT(chain->second, 0);  // paused game time holds the wait
  Time::setTimeScale(1.0f);
  Seconds(1.1);
  EXPECT_NEAR(chain->second, chain->first + 1.0, 1.5 / 60.0);
}

// "Now minus the last time above 0.05 s, checked every physics step": the same fill at any frame rate.
TEST_F(WorldTest, FixedStepsReadTheFixedClockAtAnyFrameRate) {
  struct Filler : Component {
    double last = 0, tenthFillAt = -1;
    int fills = 0;
    void FixedUpdate() override {
      // The differences from the last fill are 0.02, 0.04 and then 0.06, so the third step is the
      // first above 0.05 and the tenth fill comes at 0.6 s. If a step read the frame's clock
      // instead, 30 fps would fill every second frame, at 0.067 s intervals, and reach the tenth
      // at about 0.667 s.
      if (Time::time() - last <= 0.05) return;
      last = Time::time();
      if (++fills == 10) tenthFillAt = Time::time();
    }
  };
  for (double fps : {30.0, 60.0, 144.0}) {
    // The expected time is absolute, so each rate needs an engine whose clock starts from zero.
    // One second of frames is enough to pass 0.6 s.
    Engine own;
    auto* filler = own.world().CreateObject("filler")->AddComponent<Filler>();
    for (int frame = 0; frame < static_cast<int>(fps); ++frame) own.AdvanceFrame(static_cast<float>(1.0 / fps));
    EXPECT_NEAR(filler->tenthFillAt, 10 * 3 * 0.02, 1e-6) << fps << " fps";  // every third step
  }
}

TEST_F(WorldTest, NothingTimedMovesWhilePausedAndRepeatsCatchUp) {
  struct Timed : Component {
    int waited = 0, invoked = 0, ticks = 0;
    void Start() override {
      // A wait of zero still needs game time to move: neither this nor the zero-delay call below
      // may run during the paused frames.
      StartRoutine(0.0f, [this] { ++waited; });
      Invoke("Now", 0.0f, [this] { ++invoked; });
      InvokeRepeating("Tick", 0.1f, 0.1f, [this] { ++ticks; });
    }
  };
  Time::setTimeScale(0.0f);
  auto* timed = world().CreateObject("timed")->AddComponent<Timed>();
  GameObject* doomed = world().CreateObject("doomed");
  Ref<GameObject> doomedRef = doomed;
  world().Destroy(doomed, 0.01f);
  Frames(30);
  EXPECT_EQ(timed->waited + timed->invoked + timed->ticks, 0);
  EXPECT_TRUE(doomedRef);

  Time::setTimeScale(1.0f);
  Frames(1);
  EXPECT_EQ(timed->waited, 1);
  EXPECT_EQ(timed->invoked, 1);
  EXPECT_FALSE(doomedRef);
  // This brings game time to about 0.57 s past the pause, so the ticks due near 0.1, 0.2, 0.3, 0.4
  // and 0.5 s all run in one frame. Six more frames reach about 0.67 s and add the sixth.
  engine.AdvanceFrame(0.55f);  // one long frame spans five periods
  EXPECT_EQ(timed->ticks, 5);
  Frames(6);  // 0.1 s more
  EXPECT_EQ(timed->ticks, 6);
}

TEST_F(WorldTest, DeactivationDropsRoutinesButNotDelayedCalls) {
  struct Waits : Component {
    int routine = 0, invoked = 0;
    void Start() override {
      StartRoutine(1.0f, [this] { ++routine; });
      Invoke("Later", 1.0f, [this] { ++invoked; });
    }
  };
  auto* w = world().CreateObject("w")->AddComponent<Waits>();
  // Start has to run first, or there would be no routine to drop and no delayed call to keep.
  Frames(2);
  w->gameObject().SetActive(false);
  Seconds(0.1);
  w->gameObject().SetActive(true);  // shown again: the old wait does not come back
  Seconds(2);
  EXPECT_EQ(w->routine, 0);
  EXPECT_EQ(w->invoked, 1);
  EXPECT_FALSE(w->IsInvoking("Later"));
}

TEST_F(WorldTest, DestroyTakesEffectAtFrameEndAndEmptiesReferences) {
  Recorder* parent = Make("p");
  Recorder* child = Make("c", &parent->transform());
  // A Ref turns empty when its object goes, so it can be tested after the destroy, where a raw
  // pointer would dangle. This one watches the child, which is never destroyed by name and goes
  // along with its parent.
  Ref<Recorder> ref = child;
  Ref<GameObject> objectRef = &parent->gameObject();
  Frames(1);
  g_calls.clear();
  world().Destroy(&parent->gameObject());
  EXPECT_TRUE(ref);
  EXPECT_EQ(world().Find("p"), nullptr);  // look-ups no longer see it
  Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(objectRef);
  // Counting the entries checks that each object is told exactly once and leaves the order of
  // parent and child open.
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "c.OnDestroy"), 1);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "p.OnDestroy"), 1);
  EXPECT_EQ(world().objects().size(), 0u);
}

TEST_F(WorldTest, DelayedDestroyWaitsGameTime) {
  GameObject* o = world().CreateObject("o");
  Ref<GameObject> ref = o;
  world().Destroy(o, 1.0f);
  Seconds(0.9);
  EXPECT_TRUE(ref);
  Seconds(0.2);
  EXPECT_FALSE(ref);
}

TEST_F(WorldTest, FindingSeesActiveObjectsUnlessAskedForInactiveOnes) {
  GameObject* a = world().CreateObject("A");
  GameObject* b = world().CreateObject("B", &a->transform());
  b->tag = "Enemy";
  b->AddComponent<FrameCounter>();
  // This one stays active throughout but has no tag, component or parent, so it cannot satisfy the
  // look-ups that must come back empty once A is off.
  world().CreateObject("B");  // a root B too
  EXPECT_EQ(world().FindAll("B").size(), 2u);
  EXPECT_EQ(world().Find("A/B"), b);
  EXPECT_EQ(world().FindWithTag("Enemy"), b);
  EXPECT_EQ(world().FindObjectOfType<FrameCounter>(), b->GetComponent<FrameCounter>());
  a->SetActive(false);
  EXPECT_EQ(world().Find("A/B"), nullptr);
  EXPECT_EQ(world().FindWithTag("Enemy"), nullptr);
  EXPECT_EQ(world().FindObjectOfType<FrameCounter>(), nullptr);
  // Code that reaches hidden panels asks for inactive ones too; destroyed ones never come back.
  EXPECT_EQ(world().FindObjectOfType<FrameCounter>(true), b->GetComponent<FrameCounter>());
  EXPECT_EQ(world().FindObjectsOfType<FrameCounter>(true).size(), 1u);
  // No frame runs after this, so the object is already hidden from look-ups while its removal is
  // still pending.
  world().Destroy(b);
  EXPECT_EQ(world().FindObjectOfType<FrameCounter>(true), nullptr);
}

// Each per-frame callback walks only the components that override it, found through any base.
TEST_F(WorldTest, CallbacksReachOverridesThroughBasesAndPrivateOnes) {
  struct Counts : Component {
    int updates = 0, lates = 0, fixeds = 0;
  };
  struct UpdatesInBase : Counts {
    void Update() override { ++updates; }
  };
  struct Derived : UpdatesInBase {};
  // Access control does not affect virtual dispatch, so an override declared private must still be
  // noticed and called.
  class PrivateLate : public Counts {
    void LateUpdate() override { ++lates; }
  };
  struct FixedOnly : Counts {
    void FixedUpdate() override { ++fixeds; }
  };
  GameObject* holder = world().CreateObject("holder");
  std::vector<Counts*> all{world().CreateObject("d", &holder->transform())->AddComponent<Derived>(),
                           world().CreateObject("p")->AddComponent<PrivateLate>(),
                           world().CreateObject("f")->AddComponent<FixedOnly>()};
  Frames(3);  // 0.05 s: two fixed steps
  EXPECT_EQ(all[0]->updates, 3);
  EXPECT_EQ(all[1]->lates, 3);
  EXPECT_EQ(all[2]->fixeds, 2);
  holder->SetActive(false);  // a parent switched off stops its children's updates
  Frames(2);
  holder->SetActive(true);
  Frames(1);
  // Three frames before the switch-off, none during it and one after make 4.
  EXPECT_EQ(all[0]->updates, 4);
  // The mask belongs to the type: Derived declares nothing itself and gets its bit from
  // UpdatesInBase, while Counts overrides nothing and gets zero.
  EXPECT_EQ(CallbackMaskOf<Derived>(), unsigned{kCallsUpdate});
  EXPECT_EQ(CallbackMaskOf<FixedOnly>(), unsigned{kCallsFixedUpdate});
  EXPECT_EQ(CallbackMaskOf<Counts>(), 0u);
}

TEST_F(WorldTest, SceneLoadReplacesAllButSurvivors) {
  int builds = 0;
  world().RegisterScene("One", 0, [&](World& w) {
    ++builds;
    w.CreateObject("sceneThing");
  });
  world().RegisterScene("Two", 1, [&](World& w) { w.CreateObject("otherThing"); });
  world().LoadSceneNow("One");
  GameObject* keeper = world().CreateObject("keeper");
  world().CreateObject("child", &keeper->transform());
  // Keeping the root keeps its whole subtree, which the later look-up of "keeper/child" relies on.
  world().DontDestroyOnLoad(keeper);
  world().LoadScene(1);
  EXPECT_EQ(world().activeSceneName(), "One");  // loads wait for the end of the frame
  Frames(1);
  EXPECT_EQ(world().activeSceneName(), "Two");
  EXPECT_EQ(world().Find("sceneThing"), nullptr);
  EXPECT_NE(world().Find("keeper/child"), nullptr);
  EXPECT_NE(world().Find("otherThing"), nullptr);
  // An unknown name is logged and dropped, so the frame that follows leaves the current scene in
  // place.
  world().LoadScene("Nowhere");
  EXPECT_TRUE(Log::Contains("scene 'Nowhere' is not in the scene table"));
  Frames(1);
  EXPECT_EQ(world().activeSceneName(), "Two");
}

TEST_F(WorldTest, TransformsComposeAndRotateAroundPoints) {
  GameObject* parent = world().CreateObject("p");
  GameObject* child = world().CreateObject("c", &parent->transform());
  parent->transform().SetPosition({10, 0, 0});
  parent->transform().SetEulerAngles({0, 90, 0});
  // The parent's quarter turn about y carries the local offset (0, 0, 1) to (1, 0, 0), and adding
  // its position (10, 0, 0) gives (11, 0, 0).
  child->transform().SetLocalPosition({0, 0, 1});
  glm::vec3 p = child->transform().position();
  EXPECT_NEAR(p.x, 11, 1e-5);
  EXPECT_NEAR(p.z, 0, 1e-5);
  EXPECT_NEAR(child->transform().forward().x, 1, 1e-5);

  GameObject* kite = world().CreateObject("kite");
  kite->transform().SetPosition({0, 0, 5});
  kite->transform().RotateAround({0, 0, 0}, {0, 1, 0}, 90);
  EXPECT_NEAR(kite->transform().position().x, 5, 1e-5);
  // The kite is now at (5, 0, 0), so the target is straight above it. The view direction then runs
  // along the y axis, where a y up vector gives no sideways direction to build a rotation from.
  kite->transform().LookAt({5, 10, 0});
  EXPECT_NEAR(kite->transform().forward().y, 1, 1e-5);

  glm::vec3 euler{30, 45, 60};
  glm::vec3 back = QuatToEuler(EulerToQuat(euler));
  EXPECT_NEAR(back.x, 30, 1e-3);
  EXPECT_NEAR(back.y, 45, 1e-3);
  EXPECT_NEAR(back.z, 60, 1e-3);
}

TEST(Random, RangesIncludeBothFloatEndsAndExcludeTheIntegerTop) {
  Random::Seed(1);
  bool sawBottom = false, sawTop = false;
  for (int i = 0; i < 20000; ++i) {
    int v = Random::Range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    sawBottom |= v == 0;
    sawTop |= v == 2;
    float f = Random::Range(2.0f, 4.0f);
    ASSERT_GE(f, 2.0f);
    ASSERT_LE(f, 4.0f);
  }
  EXPECT_TRUE(sawBottom);
  EXPECT_TRUE(sawTop);
  // The float ranges are built on Value(). Each of its ends comes up about once in 2^24 draws;
  // from this seed both do within a few million.
  Random::Seed(17);
  bool sawZero = false, sawOne = false;
  // The bound of 2^26 draws, about four times the expected wait for one end, makes the loop finish
  // even if an end never appears.
  for (int i = 0; i < (1 << 26) && !(sawZero && sawOne); ++i) {
    float f = Random::Value();
    sawZero |= f == 0.0f;
    sawOne |= f == 1.0f;
  }
  EXPECT_TRUE(sawZero);
  EXPECT_TRUE(sawOne);
  // With the top excluded this range holds no integer, and the call returns the bottom.
  EXPECT_EQ(Random::Range(5, 5), 5);
  Random::Seed(9);
  float a = Random::Value();
  Random::Seed(9);
  EXPECT_EQ(a, Random::Value());
}

}  // namespace
}  // namespace kf
