// The walking character's cost: one frame of its controller (ground probe, walking step, input
// step, animator feed) and its orbit camera (two swept spheres), and a whole frame of the yard
// with the character walking in circles.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/character/CharacterController.h"
#include "engine/character/OrbitCamera.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Time.h"
#include "engine/scene/Engine.h"
#include "engine/scene/WalkingCharacter.h"
#include "scenes/CharacterYard.h"

namespace {

/// The stick pushed around the clock, a full turn every four seconds.
void Steer(long frame) {
  const float angle = static_cast<float>(frame) * (6.2831853f / 240.0f);
  kf::Input::SetAxisSource("Horizontal", "script", std::sin(angle));
  kf::Input::SetAxisSource("Vertical", "script", std::cos(angle));
}

/// Thin trigger boxes that code moves every frame, as the kites' lines are.
class Sway : public kf::Component {
 public:
  void Update() override { transform().Translate({0.0f, 0.0f, (kf::Time::frameCount() % 2) ? 0.01f : -0.01f}, kf::Space::World); }
};

struct Yard {
  explicit Yard(int movingSegments) {
    kf::BuildCharacterYard(engine.world());
    for (int i = 0; i < movingSegments; ++i) {
      kf::GameObject* segment = engine.world().CreateObject("Segment");
      segment->transform().SetPosition({static_cast<float>(i % 40) - 20.0f, 10.0f + static_cast<float>(i / 40), 15.0f});
      segment->transform().SetLocalScale({0.05f, 1.0f, 0.05f});
      segment->AddComponent<kf::BoxCollider>()->isTrigger = true;
      segment->AddComponent<Sway>();
    }
    for (int i = 0; i < 30; ++i) engine.AdvanceFrame(kf::Engine::kHeadlessFrame);
    controller = engine.world().FindObjectOfType<kf::CharacterController>();
    camera = engine.world().FindObjectOfType<kf::OrbitCamera>();
  }
  kf::Engine engine;
  kf::CharacterController* controller = nullptr;
  kf::OrbitCamera* camera = nullptr;
};

// The controller's and the camera's own work in one frame at 60 frames a second: a physics step
// (probe and walking), the input step and the camera's placement; the physics world itself is
// not stepped.
void BM_ControllerFrame(benchmark::State& state) {
  Yard yard(static_cast<int>(state.range(0)));
  long frame = 0;
  for (auto _ : state) {
    Steer(++frame);
    yard.engine.world().CallUpdates();  // the lines move, so the casts have moved boxes to read
    yard.controller->FixedUpdate();
    yard.controller->Update();
    yard.camera->LateUpdate();
  }
}
BENCHMARK(BM_ControllerFrame)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A whole frame of the yard while the character walks: the above plus the physics step, the
// animator and the rest of the frame loop; with the character and its camera switched off
// (second argument 0) for the frame without them.
void BM_YardFrame(benchmark::State& state) {
  Yard yard(static_cast<int>(state.range(0)));
  if (state.range(1) == 0) {
    yard.controller->gameObject().SetActive(false);
    yard.camera->gameObject().SetActive(false);
  }
  long frame = 0;
  for (auto _ : state) {
    Steer(++frame);
    yard.engine.AdvanceFrame(kf::Engine::kHeadlessFrame);
  }
}
BENCHMARK(BM_YardFrame)->ArgsProduct({{0, 1000}, {0, 1}})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
