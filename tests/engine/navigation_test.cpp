// Navigation: the mesh from ground and obstacles, agents walking on it, and what they report.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavObstacle.h"
#include "engine/navigation/NavWalkable.h"
#include "engine/navigation/Navigation.h"
#include "engine/scene/Random.h"
#include "engine/scene/Time.h"

namespace kf {
namespace {

// A building seen from above. `size` holds full extents and `center` lies at ground level;
// Contains ignores height.
struct Footprint {
  glm::vec3 center;
  glm::vec3 size;
  float yawDegrees = 0;
  /// Inside the footprint shrunk by `margin` (so a point on the kept-clear band counts as outside).
  bool Contains(const glm::vec3& p, float margin = 0) const {
    const float yaw = glm::radians(yawDegrees);
    // With a yaw of 90 degrees local x points along -z, so a point 4 along -z from the centre
    // gives lx = 4.
    const glm::vec3 d = p - center;
    // Into the box's own axes (a rotation about y by yaw maps local x to (cos, 0, -sin)).
    const float lx = d.x * std::cos(yaw) - d.z * std::sin(yaw);
    const float lz = d.x * std::sin(yaw) + d.z * std::cos(yaw);
    // A negative margin grows the box instead: a width of 10 with -0.39 counts points up to 5.39
    // from the centre. A point exactly on the edge is outside.
    return std::fabs(lx) < size.x * 0.5f - margin && std::fabs(lz) < size.z * 0.5f - margin;
  }
};

// Gives each test a fresh engine with an empty world. Tests add ground, buildings and agents, then
// either call Rebuild() for a mesh at once or let the next frame build it.
class NavigationTest : public ::testing::Test {
 protected:
  // The log is reached statically, not through the engine, so messages of an earlier test could
  // still be there.
  NavigationTest() { Log::Clear(); }

  World& w() { return engine.world(); }
  Navigation& nav() { return w().System<Navigation>(); }

  NavWalkable* Ground(float side, const glm::vec3& center = glm::vec3(0.0f)) {
    GameObject* g = w().CreateObject("Ground");
    g->transform().SetPosition(center);
    auto* walkable = g->AddComponent<NavWalkable>();
    walkable->size = {side, 0.0f, side};
    return walkable;
  }
  NavObstacle* Building(const Footprint& f) {
    GameObject* b = w().CreateObject("House");
    // The box is centred on its object, so it is raised by half its height to stand on the ground.
    b->transform().SetPosition(f.center + glm::vec3(0, f.size.y * 0.5f, 0));
    b->transform().SetEulerAngles({0, f.yawDegrees, 0});
    auto* obstacle = b->AddComponent<NavObstacle>();
    obstacle->size = f.size;
    // Kept for InsideAnyBuilding. Switching the obstacle off later does not take its footprint out
    // of this list.
    buildings.push_back(f);
    return obstacle;
  }
  NavMeshAgent* Agent(const glm::vec3& at, float stoppingDistance = 0) {
    GameObject* a = w().CreateObject("Walker");
    a->transform().SetPosition(at);
    auto* agent = a->AddComponent<NavMeshAgent>();
    // The time limits in the tests rest on this speed of 5 units a second.
    agent->speed = 5;
    agent->stoppingDistance = stoppingDistance;
    return agent;
  }
  /// Runs frames until `done` holds or `seconds` of game time pass; checks `each` every frame.
  bool RunUntil(const std::function<bool()>& done, float seconds, const std::function<void()>& each = {}) {
    // Sixty headless frames make one second at normal time scale. Frames are counted, not clock
    // time, so the loop also ends while time stands still.
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
      engine.AdvanceFrame(Engine::kHeadlessFrame);
      // Runs before `done` is asked, so the checks cover the final frame too.
      if (each) each();
      if (done()) return true;
    }
    return false;
  }
  void Run(float seconds) { RunUntil([] { return false; }, seconds); }
  bool InsideAnyBuilding(const glm::vec3& p, float margin) const {
    for (const Footprint& f : buildings)
      if (f.Contains(p, margin)) return true;
    return false;
  }
  // The bound is inclusive because an agent halts exactly at its stopping distance. Without a path
  // the distance is infinite, so that never counts as arrival.
  static bool Arrived(const NavMeshAgent* a, float within) {
    return a->remainingDistance() <= within && !a->pathPending();
  }

  Engine engine;
  std::vector<Footprint> buildings;
};

TEST_F(NavigationTest, AgentWalksAroundABuildingToAPoint40Away) {
  Ground(100);
  // Covers x from 15 to 25 and z from -10 to 10, right across the straight line to the goal.
  Building({{20, 0, 0}, {10, 6, 20}});
  NavMeshAgent* agent = Agent({0, 0, 0}, 3);
  nav().Rebuild();
  const glm::vec3 goal(40, 0, 0);

  ASSERT_TRUE(agent->SetDestination(goal));
  EXPECT_FALSE(agent->pathPending());
  const float planned = agent->remainingDistance();
  // The straight line is 40. Round the bare corners it is 18.03 + 10 + 18.03, about 46, and the
  // clearance adds a little more.
  EXPECT_GT(planned, 40.5f) << "the path must go around the building";
  EXPECT_NEAR(planned, Navigation::PathLength(agent->pathCorners()), 1e-3f);
  EXPECT_FALSE(Arrived(agent, 3)) << "a far goal is not reached just because a path was asked for";

  float lastRemaining = planned;
  bool facedMotion = false;
  const bool reached = RunUntil([&] { return Arrived(agent, 3); }, 30, [&] {
    // A failed ASSERT in here leaves only this lambda; the failure is recorded and the run goes
    // on. The margin of -0.39 sits just inside the agent radius of 0.4.
    const glm::vec3 p = agent->transform().position();
    // Kept an agent radius clear of the walls, not just out of the house.
    ASSERT_FALSE(InsideAnyBuilding(p, -0.39f)) << "against the house at " << p.x << ", " << p.z;
    ASSERT_NEAR(p.y, 0.0f, 0.051f) << "feet on the ground";
    // Progress along the path may stall but not go backwards, beyond rounding.
    ASSERT_LE(agent->remainingDistance(), lastRemaining + 1e-4f);
    lastRemaining = agent->remainingDistance();
    const glm::vec3 v = agent->velocity();
    // Checked only near full speed, which also keeps a zero velocity from being normalized. One
    // such frame is enough, since the agent may lag behind while it turns.
    if (glm::length(v) > 4.0f && glm::dot(agent->transform().forward(), glm::normalize(v)) > 0.95f)
      facedMotion = true;
  });
  ASSERT_TRUE(reached);
  EXPECT_EQ(agent->remainingDistance(), 3.0f) << "stopped exactly at the stopping distance";
  // Multiplying by (1, 0, 1) drops the height, so only the distance on the ground counts.
  EXPECT_NEAR(glm::distance(agent->transform().position() * glm::vec3(1, 0, 1), goal), 3.0f, 0.05f);
  EXPECT_TRUE(facedMotion);
  // Having arrived, the agent stands still but keeps its path until it is reset or replaced.
  Run(0.5f);
  EXPECT_EQ(agent->velocity(), glm::vec3(0.0f));
  EXPECT_TRUE(agent->hasPath());
}

TEST_F(NavigationTest, RemainingDistanceIsUnknownExactOrZero) {
  Ground(400);
  NavMeshAgent* agent = Agent({0, 0, 0});
  nav().Rebuild();
  const float inf = std::numeric_limits<float>::infinity();

  EXPECT_EQ(agent->remainingDistance(), inf) << "before any path";
  EXPECT_FALSE(agent->hasPath());

  ASSERT_TRUE(agent->SetDestination({150, 0, 0}));
  // Exact equality is meant here and for the zeros below: callers may compare the distance with ==
  // once the agent is there.
  EXPECT_EQ(agent->remainingDistance(), 150.0f) << "a straight open path is measured exactly";
  EXPECT_FALSE(agent->pathPending());

  agent->ResetPath();
  EXPECT_EQ(agent->remainingDistance(), inf);
  EXPECT_FALSE(agent->hasPath());

  // A goal where the agent already stands (a ground opponent sent home while at its post).
  ASSERT_TRUE(agent->SetDestination(agent->transform().position()));
  EXPECT_EQ(agent->remainingDistance(), 0.0f);
  EXPECT_TRUE(Arrived(agent, 3));

  // With no stopping distance the agent walks to the very end.
  ASSERT_TRUE(agent->SetDestination({6, 0, 8}));
  // The goal is 10 away (6, 8, 10), about two seconds of walking at full speed, so 5 leaves room
  // for speeding up.
  ASSERT_TRUE(RunUntil([&] { return agent->remainingDistance() == 0.0f; }, 5));
  EXPECT_NEAR(agent->transform().position().x, 6.0f, 1e-4f);
  EXPECT_NEAR(agent->transform().position().z, 8.0f, 1e-4f);
}

TEST_F(NavigationTest, DestinationBeforeTheMeshExistsIsPendingUntilItIsBuilt) {
  NavMeshAgent* agent = Agent({0, 0, 0});
  // True means the goal was accepted, not that a path exists yet; pathPending() tells the two
  // apart.
  EXPECT_TRUE(agent->SetDestination({30, 0, 0}));
  EXPECT_TRUE(agent->pathPending());
  EXPECT_EQ(agent->remainingDistance(), std::numeric_limits<float>::infinity());
  EXPECT_FALSE(Arrived(agent, 3));

  Ground(100);  // the mesh is built at the next update, and the waiting path with it
  engine.AdvanceFrame(Engine::kHeadlessFrame);
  EXPECT_FALSE(agent->pathPending());
  EXPECT_TRUE(agent->hasPath());
  EXPECT_LT(agent->remainingDistance(), 30.0f);  // it already took its first step
  // One frame at speed 5 covers at most 5 / 60, about 0.08, so the distance lies just below 30.
  EXPECT_GT(agent->remainingDistance(), 29.0f);
}

TEST_F(NavigationTest, SceneLoadBuildsTheMeshAndAReloadUsesTheCache) {
  // The cache is shared beyond one engine, so an equal mesh left by another test could otherwise
  // make the first load a cache hit.
  Navigation::ClearCache();
  w().RegisterScene("Village", 0, [](World& world) {
    GameObject* g = world.CreateObject("Ground");
    g->AddComponent<NavWalkable>()->size = {200, 0, 200};
    GameObject* house = world.CreateObject("House");
    house->AddComponent<NavObstacle>()->size = {10, 5, 10};
    GameObject* walker = world.CreateObject("Walker");
    walker->transform().SetPosition({-30, 0, 0});
    walker->AddComponent<NavMeshAgent>();
  });
  w().LoadSceneNow("Village");
  EXPECT_TRUE(nav().ready());
  EXPECT_FALSE(nav().lastBuild().fromCache);
  EXPECT_GT(nav().lastBuild().polygons, 0);
  auto* agent = w().FindObjectOfType<NavMeshAgent>();
  ASSERT_TRUE(agent->SetDestination({30, 0, 0}));
  // Straight across is 60, and the house at the origin stands in the way.
  EXPECT_GT(agent->remainingDistance(), 60.0f);

  const uint64_t hash = nav().lastBuild().inputHash;
  w().LoadSceneNow("Village");
  EXPECT_TRUE(nav().lastBuild().fromCache);
  EXPECT_EQ(nav().lastBuild().inputHash, hash);
  // The load replaced the scene's objects, so the agent must be looked up again; the earlier
  // pointer is dead.
  agent = w().FindObjectOfType<NavMeshAgent>();
  ASSERT_TRUE(agent->SetDestination({30, 0, 0}));
  EXPECT_GT(agent->remainingDistance(), 60.0f);
}

TEST_F(NavigationTest, FrozenAgentsStayPutAndResumeWhereTheyWere) {
  struct Case {
    const char* name;
    std::function<void(NavMeshAgent*, bool)> freeze;
  };
  // Each entry freezes with true and thaws with false. All four must leave position, path and
  // remaining distance untouched.
  const Case cases[] = {
      {"object inactive", [](NavMeshAgent* a, bool on) { a->gameObject().SetActive(!on); }},
      {"agent disabled", [](NavMeshAgent* a, bool on) { a->SetEnabled(!on); }},
      {"isStopped", [](NavMeshAgent* a, bool on) { a->isStopped = on; }},
      {"time scale 0", [](NavMeshAgent*, bool on) { Time::setTimeScale(on ? 0.0f : 1.0f); }},
  };
  Ground(200);
  nav().Rebuild();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavMeshAgent* agent = Agent({-60, 0, 0});
    ASSERT_TRUE(agent->SetDestination({60, 0, 0}));
    Run(1);
    const glm::vec3 before = agent->transform().position();
    const float remaining = agent->remainingDistance();
    // Shows the agent was really walking before the freeze; from -60 it can get no further than
    // -55 in this second.
    EXPECT_GT(before.x, -58.0f);

    c.freeze(agent, true);
    Run(2);
    EXPECT_EQ(agent->transform().position(), before);
    EXPECT_EQ(agent->remainingDistance(), remaining);

    c.freeze(agent, false);
    Run(1);
    EXPECT_GT(agent->transform().position().x, before.x + 2.0f);
    EXPECT_LT(agent->remainingDistance(), remaining - 2.0f);
    // Roughly 110 units are left, about 22 seconds at full speed.
    EXPECT_TRUE(RunUntil([&] { return Arrived(agent, 0); }, 30));
    // Each case uses a new agent, so the last one is removed before the next starts from the same
    // place.
    w().Destroy(&agent->gameObject());
  }
}

TEST_F(NavigationTest, DestinationSetWhileInactiveIsPendingUntilTheAgentWakes) {
  Ground(100);
  NavMeshAgent* agent = Agent({0, 0, 0});
  nav().Rebuild();
  agent->gameObject().SetActive(false);
  EXPECT_TRUE(agent->SetDestination({20, 0, 0}));
  EXPECT_TRUE(agent->pathPending());
  Run(1);
  EXPECT_TRUE(agent->pathPending());
  agent->gameObject().SetActive(true);
  // Waking plans the path at once, with no frame in between, so the distance is still exactly 20.
  EXPECT_FALSE(agent->pathPending());
  EXPECT_EQ(agent->remainingDistance(), 20.0f);
}

TEST_F(NavigationTest, DestinationOffTheMeshSnapsWhenNearAndIsRefusedWhenFar) {
  Ground(100);
  Building({{20, 0, 0}, {12, 6, 12}});
  NavMeshAgent* agent = Agent({0, 0, 0});
  nav().Rebuild();

  // Inside the house: the path ends on the ground just outside it.
  ASSERT_TRUE(agent->SetDestination({20, 0, 0}));
  const glm::vec3 end = agent->pathEndPosition();
  EXPECT_FALSE(InsideAnyBuilding(end, 0.0f));
  // The nearest wall is 6 from the centre and the agent radius adds 0.4, so a snapped end should
  // lie about 6.4 away.
  EXPECT_LT(glm::distance(end * glm::vec3(1, 0, 1), glm::vec3(20, 0, 0)), 8.0f);
  const float remaining = agent->remainingDistance();

  // Far outside the ground: refused, and the current path is kept.
  Log::Clear();
  // The ground ends at 50, far out of snapping range. A refusal must leave destination, path and
  // distance as they were.
  EXPECT_FALSE(agent->SetDestination({300, 0, 0}));
  EXPECT_TRUE(Log::Contains("no path to"));
  EXPECT_EQ(agent->remainingDistance(), remaining);
  EXPECT_EQ(agent->destination(), glm::vec3(20, 0, 0));
  EXPECT_FALSE(agent->pathPending());
}

TEST_F(NavigationTest, AgentsNeverEnterBuildingFootprints) {
  Ground(120);
  Building({{0, 0, 0}, {14, 8, 14}, 45});
  Building({{25, 0, 10}, {8, 5, 20}});
  Building({{-25, 0, -10}, {20, 5, 8}, 30});
  Building({{10, 0, -30}, {6, 10, 6}});
  nav().Rebuild();
  // A fixed seed makes starts and goals the same on each run.
  Random::Seed(7);
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < 10; ++i) {
    glm::vec3 start;
    // Random points may fall inside a house; sampling moves them onto the mesh. `start` holds
    // nothing usable unless this succeeds, hence ASSERT.
    ASSERT_TRUE(nav().SamplePosition({Random::Range(-50.f, 50.f), 0, Random::Range(-50.f, 50.f)}, 20, start));
    agents.push_back(Agent(start));
  }
  auto retarget = [&](NavMeshAgent* a) {
    // Goals inside houses too: they snap to the ground outside.
    a->SetDestination({Random::Range(-50.f, 50.f), 0, Random::Range(-50.f, 50.f)});
  };
  for (NavMeshAgent* a : agents) retarget(a);
  RunUntil([] { return false; }, 40, [&] {
    for (NavMeshAgent* a : agents) {
      const glm::vec3 p = a->transform().position();
      // Turned houses have stepped outlines on the grid: a little less clearance than a radius.
      ASSERT_FALSE(InsideAnyBuilding(p, -0.25f)) << "agent inside a house at " << p.x << ", " << p.z;
      // Agents get a new goal as soon as they arrive, so they keep crossing the village for the
      // whole 40 seconds.
      if (Arrived(a, 0.5f)) retarget(a);
    }
  });
}

TEST_F(NavigationTest, ToggledObstacleRebuildsTheMeshAndAgentsReplan) {
  Ground(100);
  NavObstacle* wall = Building({{0, 0, 0}, {2, 3, 40}});
  NavMeshAgent* agent = Agent({-20, 0, 0});
  nav().Rebuild();
  const uint64_t withWall = nav().lastBuild().inputHash;
  ASSERT_TRUE(agent->SetDestination({20, 0, 0}));
  // The wall reaches from z = -20 to 20, so the way round its end is about 57 against 40 straight
  // through.
  EXPECT_GT(agent->remainingDistance(), 45.0f);

  wall->gameObject().SetActive(false);
  // One frame is enough for the change to be noticed, the mesh rebuilt and the agent's path
  // planned anew.
  engine.AdvanceFrame(Engine::kHeadlessFrame);
  EXPECT_NE(nav().lastBuild().inputHash, withWall);
  EXPECT_LT(nav().lastBuild().tilesBuilt, nav().lastBuild().tiles) << "only the tiles under the wall";
  EXPECT_LT(agent->remainingDistance(), 40.0f) << "the way is open now";

  wall->gameObject().SetActive(true);
  engine.AdvanceFrame(Engine::kHeadlessFrame);
  // With the wall back the input equals the first build's, so that mesh is reused.
  EXPECT_TRUE(nav().lastBuild().fromCache);
  EXPECT_GT(agent->remainingDistance(), 44.0f);
}

TEST_F(NavigationTest, WarpedOrMovedAgentReplansFromItsNewPlace) {
  Ground(100);
  nav().Rebuild();
  const std::function<void(NavMeshAgent*, glm::vec3)> moves[] = {
      [](NavMeshAgent* a, glm::vec3 p) { EXPECT_TRUE(a->Warp(p)); },
      [](NavMeshAgent* a, glm::vec3 p) { a->transform().SetPosition(p); },  // a teleport by the game
  };
  for (const auto& move : moves) {
    NavMeshAgent* agent = Agent({0, 0, 0});
    ASSERT_TRUE(agent->SetDestination({20, 0, 0}));
    // Both ways put the agent halfway and 1 above the ground; it must drop onto the mesh and
    // measure the remaining 10 from there.
    move(agent, {10, 1, 0});
    engine.AdvanceFrame(Engine::kHeadlessFrame);
    // The tolerance allows a first step from rest, but not one at full speed, which would be about
    // 0.08.
    EXPECT_NEAR(agent->remainingDistance(), 10.0f, 0.01f);
    EXPECT_NEAR(agent->transform().position().y, 0.0f, 0.051f);
    w().Destroy(&agent->gameObject());
  }
  NavMeshAgent* agent = Agent({0, 0, 0});
  EXPECT_FALSE(agent->Warp({0, 0, 300})) << "no mesh near";
  EXPECT_EQ(agent->transform().position(), glm::vec3(0.0f));
}

TEST_F(NavigationTest, GoalSetAgainEveryFrameStillArrives) {
  // The pet walking home sets the same goal each frame, then asks whether it is there.
  Ground(100);
  NavMeshAgent* agent = Agent({0, 0, 0}, 3);
  nav().Rebuild();
  int frames = 0;
  bool home = false;
  while (!home && frames++ < 600) {
    engine.AdvanceFrame(Engine::kHeadlessFrame);
    // Arrival is asked right after the goal is set, so the new path must be ready at once. Setting
    // the goal again must not cost the agent its speed either: the walk is about 12.8 units, under
    // 3 seconds at full speed, and the limit below is 5.
    agent->SetDestination({15, 0, 5});
    home = Arrived(agent, 3);
  }
  EXPECT_TRUE(home);
  EXPECT_LT(frames, 5 * 60);
}

TEST_F(NavigationTest, SampleAndRaycastQueries) {
  Ground(100);
  Building({{20, 0, 0}, {10, 6, 10}});
  nav().Rebuild();
  glm::vec3 out;
  EXPECT_TRUE(nav().SamplePosition({5, 1.5f, 5}, 2, out));
  EXPECT_NEAR(out.x, 5.0f, 1e-4f);
  EXPECT_NEAR(out.y, 0.0f, 0.051f) << "on the ground, not on the voxel tops above it";
  EXPECT_FALSE(nav().SamplePosition({5, 10, 5}, 2, out)) << "10 m above the ground is farther than 2";
  // The ground ends at x = 50, so this point is 30 away from it.
  EXPECT_FALSE(nav().SamplePosition({80, 0, 0}, 5, out));

  glm::vec3 hit;
  // True means the way is blocked and `hit` holds the place; false, as in the last query, means it
  // is open to the end.
  EXPECT_TRUE(nav().Raycast({0, 0, 0}, {40, 0, 0}, hit));
  EXPECT_LT(hit.x, 14.6f) << "stops an agent radius short of the wall at 15";
  EXPECT_GT(hit.x, 13.5f);
  EXPECT_FALSE(nav().Raycast({0, 0, 0}, {0, 0, 30}, hit));
}

}  // namespace
}  // namespace kf
