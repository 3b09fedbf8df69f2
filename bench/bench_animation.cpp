// Per-frame cost of the animation system: animators with transitions and clips, and rig layers.
#include <benchmark/benchmark.h>

#include "engine/animation/Animator.h"
#include "engine/scene/Engine.h"
#include "engine/animation/RigLayer.h"

namespace {

// Characters as the gameplay scene has them: a walk/run state machine on a body with two limbs,
// a bool flipped now and then, and a rig layer holding one arm.
void BM_AnimationFrame(benchmark::State& state) {
  kf::Engine engine;
  auto& world = engine.world();
  auto controller = std::make_shared<kf::AnimatorController>();
  controller->AddState("idle", kf::AnimationClip::Swing("idle", "Arm", {1, 0, 0}, 10.0f, 2.0f))
      .AddState("jog_fwd", kf::AnimationClip::Bounce("jog", "Body", 0.2f, 0.5f))
      .AddParameter("run", kf::AnimatorParameterType::Bool)
      .AddTransition("idle", "jog_fwd", {{"run", kf::ConditionMode::If}})
      .AddTransition("jog_fwd", "idle", {{"run", kf::ConditionMode::IfNot}});
  std::vector<kf::Animator*> animators;
  for (int i = 0; i < state.range(0); ++i) {
    auto* character = world.CreateObject("Character");
    world.CreateObject("Body", &character->transform());
    world.CreateObject("Arm", &character->transform());
    animators.push_back(character->AddComponent<kf::Animator>(controller));
    character->AddComponent<kf::RigBuilder>()->layers.push_back(
        kf::RigLayer::HoldRotation("hold", "Arm", glm::angleAxis(0.5f, glm::vec3(1, 0, 0))));
  }
  long frame = 0;
  for (auto _ : state) {
    if (++frame % 30 == 0)
      for (size_t i = 0; i < animators.size(); i += 3) animators[i]->SetBool("run", frame % 60 == 0);
    engine.AdvanceFrame(kf::Engine::kHeadlessFrame);
  }
}
BENCHMARK(BM_AnimationFrame)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
