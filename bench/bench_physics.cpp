// One fixed physics step of a busy sky: kite lines of thin boxes re-laid by code every step, and
// trigger volumes on the ground. Each case runs with the re-laying of the lines outside the timing
// (relay:0, the physics step alone) and inside it (relay:1, what a step of the game costs).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/MathUtil.h"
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

// A thin box from p to q: centred, +y along it, its length as the y scale.
void LaySegment(kf::Transform& t, const glm::vec3& p, const glm::vec3& q, float width) {
  const glm::vec3 along = q - p;
  t.SetPosition(0.5f * (p + q));
  t.SetRotation(kf::LookRotation(along, glm::vec3(0, 0, 1)) * glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
  t.SetLocalScale(glm::vec3(width, glm::length(along), width));
}

// One segment from each anchor around the kite to the hand.
void Lay(Line& line, float phase) {
  const glm::vec3 kite = line.kite + glm::vec3(1.5f * std::sin(phase), 0.5f * std::cos(phase), 0);
  for (size_t i = 0; i < line.segments.size(); ++i) {
    float a = static_cast<float>(i) * 0.6f;
    glm::vec3 anchor = kite + glm::vec3(0.4f * std::cos(a), 0.4f * std::sin(a), 0);
    LaySegment(line.segments[i]->transform(), anchor, line.hand, 0.02f);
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

// Steps the sky; `state.range(0)` says whether the re-laying of its lines is timed too.
template <class SkyType>
void RunSteps(benchmark::State& state, SkyType& sky) {
  const bool timeRelay = state.range(0) != 0;
  for (int i = 0; i < 10; ++i) sky.Advance();  // pairs and caches settle
  double touching = 0;
  for (auto _ : state) {
    if (timeRelay) {
      sky.Relay();
    } else {
      state.PauseTiming();
      sky.Relay();  // the game's line code, not physics
      state.ResumeTiming();
    }
    sky.physics->FixedStep(kf::Time::kFixedStep);
    touching += static_cast<double>(sky.physics->touchingPairCount());
  }
  state.counters["colliders"] = static_cast<double>(sky.physics->colliderCount());
  state.counters["pairs"] = static_cast<double>(sky.physics->candidatePairCount());
  // Touching pairs in an average step.
  state.counters["touching"] = benchmark::Counter(touching, benchmark::Counter::kAvgIterations);
}

void Settings(benchmark::internal::Benchmark* b) {
  b->ArgName("relay")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
}

// 1,000 kinematic line segments moved by code every step and 100 static triggers.
void BM_PhysicsStepKinematicSegments(benchmark::State& state) {
  kf::Log::SetEcho(false);
  Sky sky(true);
  RunSteps(state, sky);
}
BENCHMARK(BM_PhysicsStepKinematicSegments)->Apply(Settings);

// The same sky with the opponents' segments as plain colliders moved by code, and one kinematic
// player kite with a trigger segment.
void BM_PhysicsStepStaticLines(benchmark::State& state) {
  kf::Log::SetEcho(false);
  Sky sky(false);
  RunSteps(state, sky);
}
BENCHMARK(BM_PhysicsStepStaticLines)->Apply(Settings);

// --- the gameplay scene's layout ---------------------------------------------------------------

constexpr int kFieldLines = 3;         // the player's and two opponents'
constexpr int kChainSegments = 20;     // thin boxes from the hand to the kite
constexpr float kFieldLineLength = 30.0f;
constexpr int kFieldTriggers = 100;    // buy zones, money bags, pickups, the ground's detector
constexpr int kHouses = 24;
constexpr int kPlayerLineLayer = kf::Physics::kIgnoreRaycastLayer;
constexpr int kEnemyLineLayer = 9;

// The gameplay field: three kites on lines of 20 segments each, re-laid every step: the player's
// swoops about its hand at the fastest rate (180 degrees a second), the opponents' wander. Each
// kite has its body; each flyer stands at the line's hand as a kinematic character; houses and
// trigger zones stand about, a few of them where the lines pass. With `keepLinesApart` the lines
// meet each other only (the game's collision layers); without it every layer meets every layer.
struct FieldSky {
  struct FieldLine {
    kf::GameObject* kite;
    glm::vec3 hand;
    std::vector<kf::GameObject*> segments;
  };
  kf::Engine engine;
  std::vector<FieldLine> lines;
  kf::Physics* physics = nullptr;
  long step = 0;

  explicit FieldSky(bool keepLinesApart) {
    kf::World& w = engine.world();
    physics = &w.System<kf::Physics>();
    if (keepLinesApart) {
      for (int layer = 0; layer < kf::Physics::kLayerCount; ++layer) {
        physics->SetLayersCollide(kPlayerLineLayer, layer, layer == kEnemyLineLayer);
        physics->SetLayersCollide(kEnemyLineLayer, layer, layer == kPlayerLineLayer);
      }
    }
    for (int k = 0; k < kFieldLines; ++k) {
      const bool player = k == 0;
      FieldLine line;
      line.hand = glm::vec3(-12.0f + 12.0f * static_cast<float>(k), 1.5f, static_cast<float>(k));
      kf::GameObject* flyer = w.CreateObject(player ? "Player" : "Opponent " + std::to_string(k));
      flyer->transform().SetPosition(line.hand - glm::vec3(0, 0.5f, 0));
      flyer->AddComponent<kf::Rigidbody>()->isKinematic = true;
      flyer->AddComponent<kf::CapsuleCollider>();
      line.kite = w.CreateObject(player ? "PlayerKite" : "EnemyKite " + std::to_string(k));
      line.kite->AddComponent<kf::Rigidbody>()->isKinematic = true;
      line.kite->AddComponent<kf::BoxCollider>()->size = glm::vec3(1.0f, 1.0f, 0.1f);
      for (int s = 0; s < kChainSegments; ++s) {
        kf::GameObject* seg = w.CreateObject((player ? "PlayerRope #" : "Enemy ring #") + std::to_string(s),
                                             &line.kite->transform());
        seg->layer = player ? kPlayerLineLayer : kEnemyLineLayer;
        seg->tag = player ? "Player" : "Enemy";
        seg->AddComponent<kf::BoxCollider>()->isTrigger = player;
        line.segments.push_back(seg);
      }
      lines.push_back(line);
    }
    for (int i = 0; i < kHouses; ++i) {
      kf::GameObject* house = w.CreateObject("House " + std::to_string(i));
      house->transform().SetPosition(glm::vec3(-40.0f + 10.0f * static_cast<float>(i % 9), 2.5f,
                                               -8.0f + 6.0f * static_cast<float>(i / 9)));
      house->AddComponent<kf::BoxCollider>()->size = glm::vec3(6, 5, 5);
    }
    for (int i = 0; i < kFieldTriggers; ++i) {
      kf::GameObject* zone = w.CreateObject("Zone " + std::to_string(i));
      zone->transform().SetPosition(glm::vec3(-45.0f + 4.5f * static_cast<float>(i % 20), 0.5f,
                                              -20.0f + 6.0f * static_cast<float>(i / 20)));
      zone->transform().SetLocalScale(glm::vec3(2.5f));
      zone->AddComponent<kf::BoxCollider>()->isTrigger = true;
    }
    Advance();
  }

  // The player's kite circles in the plane of its hand; the opponents' lines lean back through
  // that plane, so the player's line crosses each of them once a turn.
  glm::vec3 KiteAt(size_t k) const {
    const float t = kf::Time::kFixedStep * static_cast<float>(step);
    if (k == 0) {
      const float a = glm::radians(60.0f) + glm::radians(180.0f) * t;  // the fastest swoop
      return lines[k].hand + kFieldLineLength * glm::vec3(std::cos(a), std::sin(a), 0);
    }
    const float phase = static_cast<float>(k);
    const float a = glm::radians(70.0f + 25.0f * std::sin(0.7f * t + phase));
    const float lean = -0.1f * phase * (1.0f + 0.5f * std::sin(0.5f * t + phase));
    return lines[k].hand + kFieldLineLength * glm::vec3(std::cos(a), std::sin(a), lean);
  }

  void Relay() {
    ++step;
    for (size_t k = 0; k < lines.size(); ++k) {
      FieldLine& line = lines[k];
      const glm::vec3 kite = KiteAt(k);
      line.kite->transform().SetPosition(kite);
      const float n = static_cast<float>(line.segments.size());
      for (size_t s = 0; s < line.segments.size(); ++s)
        LaySegment(line.segments[s]->transform(), kf::Lerp(line.hand, kite, static_cast<float>(s) / n),
                   kf::Lerp(line.hand, kite, static_cast<float>(s + 1) / n), k == 0 ? 0.05f : 0.02f);
    }
  }
  void Advance() {
    Relay();
    physics->FixedStep(kf::Time::kFixedStep);
  }
};

// The gameplay field with the lines kept apart by their layers (`filtered`) or not.
void BM_PhysicsStepGameField(benchmark::State& state) {
  kf::Log::SetEcho(false);
  FieldSky sky(state.range(1) != 0);
  RunSteps(state, sky);
}
BENCHMARK(BM_PhysicsStepGameField)
    ->ArgNames({"relay", "filtered"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
