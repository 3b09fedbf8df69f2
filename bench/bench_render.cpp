// The renderer on Mesa's software rasteriser (two threads, as on a 2-core machine): CPU time to
// submit a frame of the gallery and of 10,000 instanced meshes, whole gallery frames per second at
// 1280 x 720 by day and by night, and the art kit's generation time. Set KF_BENCH_PNG=file (and
// KF_BENCH_NIGHT_PNG) to keep a picture of the gallery.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "render/ArtKit.h"
#include "engine/scene/Engine.h"
#include "engine/graphics/Graphics.h"
#include "engine/scene/Log.h"
#include "engine/os/Screenshot.h"
#include "render/Characters.h"
#include "render/Models.h"
#include "render/OffscreenContext.h"
#include "render/Renderer.h"
#include "render/Textures.h"
#include "scenes/GalleryScene.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;

struct Gpu {
  kf::OffscreenContext context;
  kf::Renderer renderer;
  bool ok = false;
};

Gpu& SharedGpu() {
  static Gpu* gpu = [] {
    kf::Log::SetEcho(false);
    setenv("LP_NUM_THREADS", "2", 0);  // llvmpipe rasteriser threads: the 2-core budget machine
    auto* g = new Gpu();
    std::string why;
    g->ok = g->context.Create(kWidth, kHeight, why) && g->renderer.Init();
    if (!g->ok) {
      fprintf(stderr, "bench_render: no GL context: %s\n", why.c_str());
      for (const kf::LogLine& line : kf::Log::Lines()) fprintf(stderr, "  %s\n", line.text.c_str());
    }
    return g;
  }();
  return *gpu;
}

void Report(benchmark::State& state, const kf::RenderStats& stats) {
  state.counters["drawCalls"] = stats.drawCalls;
  state.counters["triangles"] = stats.triangles;
  state.counters["instances"] = stats.instances;
  state.counters["prepareMs"] = stats.prepareMs;
}

void BM_ArtKitGeneration(benchmark::State& state) {
  for (auto _ : state) {
    for (int i = 0; i < kf::ArtKit::kKiteCount; ++i) benchmark::DoNotOptimize(kf::textures::KiteFace(i));
    for (int i = 0; i < kf::ArtKit::kThreadCount; ++i) benchmark::DoNotOptimize(kf::textures::Thread(i));
    for (int i = 0; i < kf::ArtKit::kAvatarCount; ++i) benchmark::DoNotOptimize(kf::textures::Avatar(i));
    for (const std::string& icon : kf::textures::IconNames()) benchmark::DoNotOptimize(kf::textures::Icon(icon));
    benchmark::DoNotOptimize(kf::models::BuildAll());
    benchmark::DoNotOptimize(kf::characters::BuildMeshes());
  }
}
BENCHMARK(BM_ArtKitGeneration)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Shader compilation and the GL objects a renderer makes at start-up (the art kit is built once
// per process and not counted here: see BM_ArtKitGeneration).
void BM_RendererInit(benchmark::State& state) {
  Gpu& gpu = SharedGpu();
  if (!gpu.ok) {
    state.SkipWithError("no GL context");
    return;
  }
  for (auto _ : state) {
    kf::Renderer renderer;
    benchmark::DoNotOptimize(renderer.Init());
    gpu.context.Finish();
    renderer.Shutdown();
  }
}
BENCHMARK(BM_RendererInit)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

// CPU time of Render alone; the rasteriser's work is finished outside the timed part.
void SubmitFrames(benchmark::State& state, kf::Engine& engine) {
  Gpu& gpu = SharedGpu();
  if (!gpu.ok) {
    state.SkipWithError("no GL context");
    return;
  }
  engine.AdvanceFrame(kf::Engine::kHeadlessFrame);
  gpu.renderer.Render(engine.world(), kWidth, kHeight);
  gpu.context.Finish();
  for (auto _ : state) {
    gpu.renderer.Render(engine.world(), kWidth, kHeight);
    state.PauseTiming();
    gpu.context.Finish();
    state.ResumeTiming();
  }
  Report(state, gpu.renderer.stats());
}

void BM_SubmitGalleryFrame(benchmark::State& state) {
  kf::Engine engine;
  kf::BuildGalleryScene(engine.world());
  SubmitFrames(state, engine);
}
BENCHMARK(BM_SubmitGalleryFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_Submit10000InstancedMeshes(benchmark::State& state) {
  kf::Engine engine;
  kf::World& world = engine.world();
  kf::ArtKit& kit = kf::ArtKit::Get();
  // Small meshes: the point is our submission cost, not the software rasteriser's vertex throughput.
  const char* meshes[4] = {"box", "cone", "cylinder", "log"};
  auto material = kit.SharedMaterial(glm::vec4(1.0f));
  for (int i = 0; i < 10000; ++i) {
    kf::GameObject* o = kf::AddMeshObject(world, "m", kit.FindMesh(meshes[i % 4]), material);
    o->transform().SetPosition({(i % 100) * 2.0f - 100.0f, 0.0f, (i / 100) * 2.0f});
    o->transform().SetLocalScale(glm::vec3(0.5f));
  }
  kf::GameObject* sun = world.CreateObject("Sun");
  sun->transform().SetEulerAngles({50, -30, 0});
  sun->AddComponent<kf::Light>();
  kf::GameObject* cam = world.CreateObject("Camera");
  cam->transform().SetPosition({0, 60, -40});
  cam->transform().LookAt({0, 0, 100});
  cam->AddComponent<kf::Camera>();
  SubmitFrames(state, engine);
}
BENCHMARK(BM_Submit10000InstancedMeshes)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Whole frames: submit and rasterise, as the window would before presenting. Argument 0 is the
// gallery by day (sun with shadows), 1 by night (stars, a weak moon, the street lamp lit).
void BM_GalleryFramesPerSecond(benchmark::State& state) {
  Gpu& gpu = SharedGpu();
  if (!gpu.ok) {
    state.SkipWithError("no GL context");
    return;
  }
  kf::Engine engine;
  kf::World& world = engine.world();
  kf::BuildGalleryScene(world);
  if (state.range(0) == 1) {
    kf::RenderSettings::Of(world).skybox = kf::SkyMaterial::Night();
    world.Find("Sun")->GetComponent<kf::Light>()->intensity = 0.2f;
    for (kf::GameObject* o : world.FindAll("StreetLamp")) o->transform().GetChild(0)->gameObject().SetActive(true);
  }
  engine.AdvanceFrame(kf::Engine::kHeadlessFrame);
  gpu.renderer.Render(engine.world(), kWidth, kHeight);
  gpu.context.Finish();
  if (const char* path = std::getenv(state.range(0) == 0 ? "KF_BENCH_PNG" : "KF_BENCH_NIGHT_PNG")) {
    kf::PixelImage image{kWidth, kHeight, gpu.context.ReadPixels()};
    std::string error;
    kf::WritePng(path, image, error);
  }
  for (auto _ : state) {
    gpu.renderer.Render(engine.world(), kWidth, kHeight);
    gpu.context.Finish();
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  Report(state, gpu.renderer.stats());
}
BENCHMARK(BM_GalleryFramesPerSecond)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
