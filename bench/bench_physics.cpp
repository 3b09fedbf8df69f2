// One fixed physics step of a busy sky: kite lines of thin boxes re-laid by code every step, and
// trigger volumes on the ground.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Time.h"

namespace {

constexpr int kKites = 100;
constexpr int kSegmentsPerLine = 10;
constexpr int kTriggers = 100;

// A line of thin boxes from anchors around a swaying kite to the flyer's hand, laid the way the
// game lays its lines: centre, length as scale, +y along the segment.
struct Line {
  glm::vec3 hand{0.0f};
  glm::vec3 kite{0.0f};
  std::vector<kf::GameObject*> segments;
};

void Lay(Line& line, float phase) {
  const glm::vec3 kite = line.kite + glm::vec3(1.5f * std::sin(phase), 0.5f * std::cos(phase), 0);
  for (size_t i = 0; i < line.segments.size(); ++i) {
    float a = static_cast<float>(i) * 0.6f;
    glm::vec3 anchor = kite + glm::vec3(0.4f * std::cos(a), 0.4f * std::sin(a), 0);
    glm::vec3 along = line.hand - anchor;
    kf::Transform& t = line.segments[i]->transform();
    t.SetPosition(anchor + 0.5f * along);
    t.SetRotation(kf::LookRotation(along, glm::vec3(0, 0, 1)) * glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
    t.SetLocalScale(glm::vec3(0.02f, glm::length(along), 0.02f));
  }
}

struct Sky {
  kf::Engine engine;
  std::vector<Line> lines;
  kf::Physics* physics = nullptr;
  long step = 0;

  // Each segment its own kinematic body (`kinematicSegments`), or plain colliders under a kite
  // object, as the opponents' lines are.
  explicit Sky(bool kinematicSegments) {
    kf::World& w = engine.world();
    for (int k = 0; k < kKites; ++k) {
      Line line;
      line.hand = glm::vec3(4.0f * (k % 10), 1.0f, 4.0f * (k / 10));
      line.kite = line.hand + glm::vec3(0, 18, 12);
      kf::GameObject* holder = w.CreateObject("Kite " + std::to_string(k));
      for (int s = 0; s < kSegmentsPerLine; ++s) {
        kf::GameObject* seg = w.CreateObject("Enemy ring #" + std::to_string(s), kinematicSegments ? nullptr : &holder->transform());
        seg->tag = "Enemy";
        if (kinematicSegments) seg->AddComponent<kf::Rigidbody>()->isKinematic = true;
        seg->AddComponent<kf::BoxCollider>();
        line.segments.push_back(seg);
      }
      Lay(line, 0);
      lines.push_back(line);
    }
    // Every tenth trigger sits across a line's middle; the rest stand on the ground between lines.
    for (int i = 0; i < kTriggers; ++i) {
      const Line& line = lines[static_cast<size_t>(i)];
      glm::vec3 spot = i % 10 == 0 ? 0.5f * (line.hand + line.kite) : line.hand + glm::vec3(2, 0, 2);
      kf::GameObject* zone = w.CreateObject("Zone " + std::to_string(i));
      zone->transform().SetPosition(spot);
      zone->transform().SetLocalScale(glm::vec3(1.5f));
      zone->AddComponent<kf::BoxCollider>()->isTrigger = true;
    }
    if (!kinematicSegments) {
      // The player's kite: a kinematic body whose first segment is a trigger, so the static lines
      // have someone to touch.
      kf::GameObject* player = w.CreateObject("PlayerKite");
      player->AddComponent<kf::Rigidbody>()->isKinematic = true;
      kf::GameObject* seg = w.CreateObject("PlayerRope #0", &player->transform());
      seg->transform().SetLocalScale(glm::vec3(0.02f, 20, 0.02f));
      seg->AddComponent<kf::BoxCollider>()->isTrigger = true;
      player->transform().SetPosition(0.5f * (lines[0].hand + lines[0].kite));
    }
    physics = &w.System<kf::Physics>();
    Advance();
  }

  void Relay() {
    ++step;
    for (size_t k = 0; k < lines.size(); ++k) Lay(lines[k], 0.05f * static_cast<float>(step) + static_cast<float>(k));
  }
  void Advance() {
    Relay();
    physics->FixedStep(kf::Time::kFixedStep);
  }
};

void RunSteps(benchmark::State& state, bool kinematicSegments) {
  kf::Log::SetEcho(false);
  Sky sky(kinematicSegments);
  for (int i = 0; i < 10; ++i) sky.Advance();  // pairs and caches settle
  for (auto _ : state) {
    state.PauseTiming();
    sky.Relay();  // the game's line code, not physics
    state.ResumeTiming();
    sky.physics->FixedStep(kf::Time::kFixedStep);
  }
  state.counters["colliders"] = static_cast<double>(sky.physics->colliderCount());
  state.counters["touching"] = static_cast<double>(sky.physics->touchingPairCount());
}

// 1,000 kinematic line segments moved by code every step and 100 static triggers.
void BM_PhysicsStepKinematicSegments(benchmark::State& state) { RunSteps(state, true); }
BENCHMARK(BM_PhysicsStepKinematicSegments)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same sky as the game builds it: the opponents' segments are plain colliders moved by code,
// one kinematic player kite with a trigger segment.
void BM_PhysicsStepStaticLines(benchmark::State& state) { RunSteps(state, false); }
BENCHMARK(BM_PhysicsStepStaticLines)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
