// The engine as the owner of a running game's state: which engine is current, what each keeps for
// itself, and what is left when engines end in any order.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/input/Input.h"
#include "engine/os/Device.h"
#include "engine/scene/Engine.h"
#include "engine/scene/InstanceRef.h"
#include "engine/scene/Time.h"
#include "engine/storage/SettingsStore.h"
#include "engine/storage/Storage.h"

namespace kf {
namespace {

/// Reads the facades from inside its engine's frames.
class Reader : public Component {
 public:
  double time = -1;
  bool keyHeld = false;
  void Update() override {
    time = Time::time();
    keyHeld = Input::GetKey("w");
  }
};

TEST(EngineContext, TwoEnginesShareNoClockInputOrDevice) {
  Engine first;
  auto* reader = first.world().CreateObject("reader")->AddComponent<Reader>();
  Engine second;  // the newer one is current outside frames
  Time::setTimeScale(0.5f);
  Input::SetKey("w", true);
  Device::AdvanceClock(3600);
  EXPECT_EQ(Engine::Current(), &second);

  for (int i = 0; i < 60; ++i) first.AdvanceFrame(Engine::kHeadlessFrame);
  for (int i = 0; i < 60; ++i) second.AdvanceFrame(Engine::kHeadlessFrame);
  EXPECT_NEAR(first.clock().time, 1.0, 1e-4);
  EXPECT_NEAR(second.clock().time, 0.5, 1e-4);
  EXPECT_NEAR(reader->time, first.clock().time, 1e-9);  // inside its frame, its own clock
  EXPECT_FALSE(reader->keyHeld);                         // and its own input

  const int64_t secondNow = Device::NowTicks();
  {
    Engine third;  // a fresh device: no clock offset
    EXPECT_LT(Device::NowTicks(), secondNow - 3000LL * 10000000LL);
  }
  EXPECT_EQ(Engine::Current(), &second);
}

TEST(EngineContext, EnginesEndingInEitherOrderLeaveNothingDangling) {
  for (bool olderFirst : {true, false}) {
    auto older = std::make_unique<Engine>();
    auto newer = std::make_unique<Engine>();
    Ref<GameObject> inOlder = older->world().CreateObject("o");
    Ref<GameObject> inNewer = newer->world().CreateObject("n");
    std::unique_ptr<Engine>& gone = olderFirst ? older : newer;
    std::unique_ptr<Engine>& kept = olderFirst ? newer : older;
    gone.reset();
    EXPECT_EQ(Engine::Current(), kept.get());
    EXPECT_EQ(World::Current(), &kept->world());
    EXPECT_EQ(bool(inOlder), !olderFirst);
    EXPECT_EQ(bool(inNewer), olderFirst);
    kept.reset();
    EXPECT_EQ(Engine::Current(), nullptr);
    EXPECT_EQ(World::Current(), nullptr);
    EXPECT_FALSE(inOlder || inNewer);
  }
}

/// A service that notes when it ends, and a component that uses it while it is destroyed.
struct Ledger {
  std::vector<std::string>* events = nullptr;
  ~Ledger() {
    if (events) events->push_back("ledger ends");
  }
};
class UsesLedgerToTheEnd : public Component {
 public:
  Engine* own = nullptr;
  void OnDestroy() override {
    Ledger& ledger = Engine::CurrentService<Ledger>();
    ledger.events->push_back(Engine::Current() == own ? "destroyed in its own engine" : "destroyed elsewhere");
  }
};

TEST(EngineContext, ServicesOutliveTheWorldAndTheTeardownSeesItsOwnEngine) {
  std::vector<std::string> events;
  auto older = std::make_unique<Engine>();
  older->Service<Ledger>().events = &events;
  older->world().CreateObject("user")->AddComponent<UsesLedgerToTheEnd>()->own = older.get();
  Engine newer;  // current until `older` begins to end
  EXPECT_EQ(&Engine::CurrentService<Ledger>(), &newer.Service<Ledger>());
  older.reset();
  EXPECT_EQ(events, (std::vector<std::string>{"destroyed in its own engine", "ledger ends"}));
}

TEST(EngineContext, EachEngineHasItsOwnDataFolderAndSettings) {
  test::TempDir a, b;
  Engine first;
  Storage::SetDataDir(a.path());
  SettingsStore::SetInt("volume", 3);
  {
    Engine second;
    Storage::SetDataDir(b.path());
    EXPECT_EQ(Storage::DataDir(), b.path());
    EXPECT_FALSE(SettingsStore::HasKey("volume"));
    SettingsStore::SetInt("volume", 7);
  }  // its store closes with it
  EXPECT_EQ(Storage::DataDir(), a.path());
  EXPECT_EQ(SettingsStore::GetInt("volume"), 3);
}

// --- class-wide instances ------------------------------------------------------------------------

class Manager : public Component {
 public:
  static InstanceRef<Manager> instance;
  bool kept = false;
  void Start() override { kept = KeepFirstInstance(*this, instance); }
};
InstanceRef<Manager> Manager::instance;

class InstanceTest : public test::GameTest {
 protected:
  Manager* AddManager(World& w) { return w.CreateObject("manager")->AddComponent<Manager>(); }
};

TEST_F(InstanceTest, FirstManagerWinsSurvivesLoadsAndDuplicatesGo) {
  world().RegisterScene("One", 0, [&](World& w) { AddManager(w); });
  world().RegisterScene("Two", 1, [&](World& w) { AddManager(w); });
  world().LoadSceneNow("One");
  Frames(1);
  Manager* first = Manager::instance.get();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->kept);
  world().LoadScene(1);
  Frames(3);
  EXPECT_EQ(Manager::instance.get(), first);
  EXPECT_EQ(world().FindAll("manager").size(), 1u);

  world().Destroy(&first->gameObject());
  Frames(1);
  EXPECT_FALSE(Manager::instance);  // reads empty once destroyed
  Ref<Manager> asRef = Manager::instance;
  EXPECT_FALSE(asRef);
}

TEST_F(InstanceTest, EachEngineKeepsItsOwnInstance) {
  Manager* mine = AddManager(world());
  Frames(1);
  {
    Engine other;
    Manager* theirs = AddManager(other.world());
    other.AdvanceFrame(Engine::kHeadlessFrame);
    EXPECT_TRUE(theirs->kept);  // the first of its own engine, not a duplicate of ours
    EXPECT_EQ(Manager::instance.get(), theirs);
    EXPECT_EQ(Manager::instance.in(&engine), mine);
  }
  EXPECT_EQ(Manager::instance.get(), mine);
}

}  // namespace
}  // namespace kf
