// The out-and-back route of the farm's vehicles: the order of waypoints and stops, one waypoint,
// no waypoints, goods that run out, a vehicle switched off, time standing still, turning wheels
// and no twitch at a waypoint; then the log truck itself: it waits for the kite factory and a full
// load, looks at the pile before a tree's log lands on it, and never stops with a load on board.
#include <gtest/gtest.h>

#include <string>

#include "FarmWorld.h"
#include "economy/OutAndBackRoute.h"
#include "economy/WayPointMarker.h"
#include "engine/scene/MathUtil.h"
#include "engine/scene/Time.h"
#include "engine/ui/WorldAnchor.h"

namespace kf {
namespace {

/// A vehicle whose goods the test sets, writing down its stops and actions.
class TestVehicle : public OutAndBackRoute {
 public:
  int goods = 1;
  bool startGoesOn = true;
  std::string log;

 protected:
  int Guard() const override { return goods; }
  bool StartAction() override {
    log += "S";
    return startGoesOn;
  }
  void EndAction() override { log += "E"; }
  void OnStop() override { log += std::to_string(currentWaypointIndex); }
};

class RouteTest : public test::GameTest {
 protected:
  TestVehicle* Vehicle(std::vector<glm::vec3> route) {
    GameObject* object = world().CreateObject("Vehicle");
    if (!route.empty()) object->transform().SetPosition(route[0]);
    auto* vehicle = object->AddComponent<TestVehicle>();
    vehicle->waypoints = std::move(route);
    vehicle->speed = 10.0f;
    vehicle->waitTimeAtStart = vehicle->waitTimeAtEnd = 0.5f;
    return vehicle;
  }
  /// The waypoints driven to, in order, while `seconds` pass.
  std::string Visits(TestVehicle& v, double seconds) {
    std::string visits;
    int last = v.currentWaypointIndex;
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
      Frames(1);
      if (v.currentWaypointIndex != last) visits += std::to_string(last = v.currentWaypointIndex);
    }
    return visits;
  }
};

TEST_F(RouteTest, OutThroughEveryWaypointAndBackWithAStopAtEachEnd) {
  struct Case {
    const char* what;
    std::vector<glm::vec3> route;
    double seconds;
    const char* visits;
    const char* stops;  // waypoint of each stop, S and E for the actions
  };
  const std::vector<Case> cases = {
      // A second a leg, half a second a stop: out 0.5-2.5 s, back 3-5 s, out again from 5.5 s.
      {"three waypoints", {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, 6.0, "12101", "0S2E0S"},
      // The home stop and the far-end stop one after the other, on the spot.
      {"one waypoint", {{3, 0, 3}}, 2.2, "", "0S0E0S0E0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestVehicle* v = Vehicle(c.route);
    v->StartRoute();
    EXPECT_TRUE(v->running());
    EXPECT_EQ(Visits(*v, c.seconds), c.visits);
    EXPECT_EQ(v->log, c.stops);
    EXPECT_TRUE(v->running()) << "goods on board keep it going";
    world().Destroy(&v->gameObject());
    Frames(1);
  }
}

TEST_F(RouteTest, ARouteEndsAtTheHomeStopWhenTheStartSaysSoOrAfterAWaypointWhenTheGoodsRunOut) {
  TestVehicle* v = Vehicle({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
  v->startGoesOn = false;
  v->StartRoute();
  Seconds(1.0);
  EXPECT_FALSE(v->running());
  EXPECT_EQ(v->log, "0S");
  EXPECT_EQ(v->currentWaypointIndex, 0);
  EXPECT_TRUE(v->isGoingForward);

  v->startGoesOn = true;
  v->log.clear();
  v->StartRoute();
  ASSERT_EQ(Visits(*v, 1.0), "1");
  v->goods = 0;  // unloaded on the way
  Seconds(1.0);
  EXPECT_FALSE(v->running()) << "a route ends after the next waypoint once the goods are gone";
  EXPECT_EQ(v->currentWaypointIndex, 2);
  EXPECT_LT(glm::distance(v->transform().position(), v->waypoints[1]), 1e-4f) << "it ends on the waypoint it passed";
  v->StartRoute();
  EXPECT_FALSE(v->running()) << "without goods a route ends at once";

  v->goods = 1;
  v->log.clear();
  v->StartRoute();
  v->StartRoute();  // a running route is not started twice
  EXPECT_EQ(Visits(*v, 1.2), "") << "it goes on from where it stood";
  EXPECT_EQ(v->log, "2") << "to the far end";
  EXPECT_EQ(Visits(*v, 0.5), "1");
  EXPECT_EQ(v->log, "2E");
}

TEST_F(RouteTest, NoWaypointsLogsAndASwitchedOffVehicleStartsAfreshWhenAskedAgain) {
  TestVehicle* empty = Vehicle({});
  empty->StartRoute();
  EXPECT_FALSE(empty->running());
  EXPECT_TRUE(Log::Contains("Vehicle: the route has no waypoints; it ends at once"));

  TestVehicle* v = Vehicle({{0, 0, 0}, {30, 0, 0}});
  v->StartRoute();
  Seconds(1.0);
  v->gameObject().SetActive(false);
  EXPECT_FALSE(v->running()) << "switching the vehicle off ends its route";
  v->gameObject().SetActive(true);
  const glm::vec3 stood = v->transform().position();
  Seconds(0.5);
  EXPECT_EQ(v->transform().position(), stood);
  v->StartRoute();
  EXPECT_TRUE(v->running());
  Seconds(0.5);
  EXPECT_GT(v->transform().position().x, stood.x);
}

TEST_F(RouteTest, TimeStandingStillHoldsTheVehicleAndItsStop) {
  TestVehicle* v = Vehicle({{0, 0, 0}, {30, 0, 0}});
  v->StartRoute();
  Seconds(1.0);
  const glm::vec3 at = v->transform().position();
  Time::setTimeScale(0.0f);
  Seconds(3.0);
  EXPECT_EQ(v->transform().position(), at);
  Time::setTimeScale(1.0f);
  Seconds(0.2);
  EXPECT_GT(v->transform().position().x, at.x);
}

TEST_F(RouteTest, WheelsTurnEachStepAndTheHeadingHoldsOnArrival) {
  // Driving west along a straight line: once turned, nothing may turn it again, least of all
  // the arrival on a waypoint, where there is no way ahead left to look along.
  // 20.05 m is not a whole number of steps: the last one lands exactly on the waypoint.
  TestVehicle* v = Vehicle({{0, 0, 0}, {-20.05f, 0, 0}, {-40, 0, 0}});
  v->transform().SetRotation(LookRotation({-1, 0, 0}));
  GameObject* wheel = world().CreateObject("Wheel", &v->transform());
  v->Wheels = {wheel};
  v->waitTimeAtStart = 0.0f;
  v->StartRoute();
  Seconds(0.2);  // past the start stop
  const glm::quat before = wheel->transform().localRotation();
  Frames(1);
  const float turned = glm::degrees(glm::angle(glm::inverse(before) * wheel->transform().localRotation()));
  EXPECT_NEAR(turned, v->speed, 0.01f) << "a wheel turns by the speed in degrees each step";

  float largestTurn = 0.0f;
  glm::quat heading = v->transform().rotation();
  while (v->currentWaypointIndex == 1) {
    Frames(1);
    largestTurn = std::max(largestTurn, Angle(heading, v->transform().rotation()));
    heading = v->transform().rotation();
  }
  EXPECT_LT(largestTurn, 0.01f) << "the heading twitched on the way or at the waypoint";
  EXPECT_LT(glm::distance(v->transform().forward(), glm::vec3(-1, 0, 0)), 1e-3f);
}

// --- the log truck ---------------------------------------------------------------------------

class LogTruckTest : public test::FarmWorld {};

TEST_F(LogTruckTest, ANewGameSetsTheLoadAndTheTruckWaitsForTheKiteFactory) {
  profile().ForestPurchased = true;
  profile().TotalCutTreesInForest = 20;
  profile().LogsGenrated = 11;
  Build();
  EXPECT_EQ(profile().LogDeliveryCapacty, LogDeliveryVehicle::kDefaultCapacity);
  Seconds(5.0);
  truck->CheckForDelivery();
  EXPECT_FALSE(truck->running()) << "ten logs, but no kite factory to take them to";
  EXPECT_EQ(forest->AvailableLogs, 10);
}

TEST_F(LogTruckTest, TheTruckLooksAtThePileBeforeEachTreesLog) {
  profile().ForestPurchased = true;
  profile().KiteFactoryPurchased = true;
  profile().LogsGenrated = 3;  // two logs lie in the pile
  Build();
  ASSERT_TRUE(RunUntil([&] { return profile().TotalCutTreesInForest == 1; }, 20.0));
  EXPECT_EQ(forest->AvailableLogs, 3);
  EXPECT_FALSE(truck->running()) << "the tree that made the third log started the truck";
  ASSERT_TRUE(RunUntil([&] { return profile().TotalCutTreesInForest == 2; }, 20.0));
  EXPECT_TRUE(truck->running());
  ASSERT_TRUE(RunUntil([&] { return truck->loadsTaken() == 1; }, 5.0));
  EXPECT_EQ(forest->AvailableLogs, 1);
  EXPECT_EQ(ledger().credited(CoinSource::Load), ForestCutting::kLoadCoins);
}

// Trees felled while the truck is away ask it to check again and again; with the pile empty
// behind it, a check that took the pile's count would end its route on the road, load and all.
TEST_F(LogTruckTest, ALoadedTruckAlwaysReachesTheFactoryAndEndsItsRouteOnlyAtTheForest) {
  profile().ForestPurchased = true;
  profile().KiteFactoryPurchased = true;
  profile().TotalCutTreesInForest = 20;  // nobody refills the pile
  profile().LogsGenrated = 4;            // one load
  Build();
  ASSERT_TRUE(RunUntil([&] { return truck->loadsTaken() == 1; }, 8.0));
  EXPECT_EQ(forest->AvailableLogs, 0);
  EXPECT_TRUE(truck->load->activeSelf());
  const bool reached = RunUntil(
      [&] {
        truck->CheckForDelivery();
        return truck->trips() == 1 || !truck->running();
      },
      60.0);
  ASSERT_TRUE(reached);
  EXPECT_EQ(truck->trips(), 1) << "the loaded truck stopped on the road";
  EXPECT_FALSE(truck->load->activeSelf()) << "unloaded at the factory";
  EXPECT_LT(glm::distance(truck->transform().position(), values.logTruck.route.back()),
            values.logTruck.speed / 60.0f + 0.01f) << "one step on its way back";
  EXPECT_TRUE(Log::Contains("LogDeliveryVehicle: no KitesDeliveryVehicle in the scene; the load's 100 kites"));

  ASSERT_TRUE(RunUntil([&] { return !truck->running(); }, 60.0));
  EXPECT_EQ(truck->currentWaypointIndex, 0);
  EXPECT_TRUE(truck->isGoingForward);
  EXPECT_LT(glm::distance(truck->transform().position(), values.logTruck.route.front()), 0.01f);
  EXPECT_EQ(truck->loadsTaken(), 1);
}

TEST(WayPointMarkerTest, TheDistanceIsWholeMetresFollowedByM) {
  EXPECT_EQ(WayPointMarker::DistanceText(37.8f), "37m");
  EXPECT_EQ(WayPointMarker::DistanceText(0.4f), "0m");
}

class MarkerTest : public test::GameTest {};

TEST_F(MarkerTest, EachMarkerFollowsItsPlaceAndShowsTheDistanceFromItsObject) {
  GameObject* player = world().CreateObject("Player");
  auto* markers = player->AddComponent<WayPointMarker>();
  auto* badge = world().CreateObject("img[0]")->AddComponent<Image>();
  badge->gameObject().AddComponent<WorldAnchor>()->pinToScreenEdge = true;
  Text* distance = world().CreateObject("Distance", &badge->transform())->AddComponent<Text>();
  markers->img = {badge};
  markers->target = {{0, 0, 37.8f}};
  markers->offset = {{0, 6, 0}};
  Frames(1);
  EXPECT_EQ(distance->text, "37m");
  EXPECT_EQ(badge->GetComponent<WorldAnchor>()->point(), glm::vec3(0, 6, 37.8f));
  player->transform().SetPosition({0, 0, 30});
  Frames(1);
  EXPECT_EQ(distance->text, "7m");
}

}  // namespace
}  // namespace kf
