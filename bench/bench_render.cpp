// The renderer on Mesa's software rasteriser (two threads, as on a 2-core machine): start-up and
// the first frames in a fresh process (cold and warm shader cache, with and without the warm-up),
// CPU time to submit a frame of the gallery, of 10,000 instanced meshes and of the gameplay scene
// while flying and fighting, whole frames of the gameplay scene as the window makes them (1280 x 720
// and 800 x 480, by day and by night, the interface included), whole gallery and menu frames, and
// the art kit's painting time. Set KF_BENCH_PNG=file (and KF_BENCH_NIGHT_PNG) to keep a picture of
// the gallery, KF_BENCH_PLAY_PNG=prefix pictures of the gameplay scene.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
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
#include "ChildProcess.h"
#include "GamePlayRun.h"
#include "render/RenderWarmUp.h"
#include "render/Renderer.h"
#include "render/GL.h"
#include "render/Textures.h"
#include "core/PlayerDataManager.h"
#include "core/SceneNames.h"
#include "engine/storage/Storage.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UIPointer.h"
#include "engine/ui/UIRenderer.h"
#include "scenes/Backdrop.h"
#include "scenes/Scenes.h"
#include "scenes/GalleryScene.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;

struct Gpu {
  kf::OffscreenContext context;
  kf::Renderer renderer;
  bool ok = false;
  // The interface, made when first asked for: drawn over the 3D view as the window draws it.
  std::unique_ptr<kf::UIRenderer> interface;
  kf::UILayout layout;
  kf::UIPointer pointer;
  kf::UIRenderer* ui() {
    if (!interface && ok) {
      interface = std::make_unique<kf::UIRenderer>();
      if (!interface->Init(true)) return nullptr;
      interface->SetTextureLookup([this](const std::string& name) { return renderer.TextureId(name); });
    }
    return interface.get();
  }
  // One frame as the window draws it (in the lower left of the context's framebuffer), finished.
  void DrawWindowFrame(kf::World& world, int width, int height) {
    layout.Collect(world, static_cast<float>(width), static_cast<float>(height));
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (layout.backdropIndex() < 0) renderer.Render(world, width, height);
    ui()->BeginFrame(static_cast<float>(width), static_cast<float>(height), 1.0f, 1.0f / 60.0f);
    ui()->DrawWidgets(layout, pointer);
    ui()->EndFrame();
    context.Finish();
  }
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

// Painting every picture and building every mesh of the kit (a window spreads the pictures over
// the splash's frames; a headless run paints none).
void BM_ArtKitGeneration(benchmark::State& state) {
  for (auto _ : state) {
    for (int i = 0; i < kf::ArtKit::kKiteCount; ++i) benchmark::DoNotOptimize(kf::textures::KiteFace(i));
    for (int i = 0; i < kf::ArtKit::kThreadCount; ++i) benchmark::DoNotOptimize(kf::textures::Thread(i));
    for (int i = 0; i < kf::ArtKit::kAvatarCount; ++i) benchmark::DoNotOptimize(kf::textures::Avatar(i));
    for (const std::string& icon : kf::textures::IconNames()) benchmark::DoNotOptimize(kf::textures::Icon(icon));
    for (int i = 0; i < kf::ArtKit::kPetCount; ++i) benchmark::DoNotOptimize(kf::textures::Pet(i));
    benchmark::DoNotOptimize(kf::textures::PrizeWheel());
    benchmark::DoNotOptimize(kf::textures::WheelPointer());
    benchmark::DoNotOptimize(kf::models::BuildAll());
    benchmark::DoNotOptimize(kf::characters::BuildMeshes());
  }
}
BENCHMARK(BM_ArtKitGeneration)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The largest pictures, each painted in one frame of the splash: the prize wheel (512 pixels) and
// a dog's picture (256).
void BM_PaintPrizeWheel(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(kf::textures::PrizeWheel());
}
BENCHMARK(BM_PaintPrizeWheel)->Unit(benchmark::kMillisecond);

void BM_PaintPetPicture(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(kf::textures::Pet(1));
}
BENCHMARK(BM_PaintPetPicture)->Unit(benchmark::kMillisecond);

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// In a fresh process: the renderer starts (with the warm-up the window does over the splash, or
// without), then the menu's village is drawn, then night falls with a street lamp lit, then a
// see-through box appears. Every figure is a whole frame, submitted and rasterised. The lamp is
// put down at dusk, so its mesh is drawn for the first time at night, as in the game.
kf::bench::Figures StartInFreshProcess(bool warmUp) {
  kf::Log::SetEcho(false);
  setenv("LP_NUM_THREADS", "2", 0);
  auto started = std::chrono::steady_clock::now();
  kf::OffscreenContext context;
  std::string why;
  kf::Renderer renderer;
  if (!context.Create(kWidth, kHeight, why) || !renderer.Init()) return {};
  context.Finish();
  kf::bench::Figures figures{{"initMs", MillisecondsSince(started)}};
  double warmUpMs = 0, worstWarmUpFrameMs = 0;
  for (kf::RenderWarmUp warm(renderer); warmUp && !warm.done();) {
    auto frame = std::chrono::steady_clock::now();
    warm.Step(kWidth, kHeight, 8.0);
    context.Finish();
    worstWarmUpFrameMs = std::max(worstWarmUpFrameMs, MillisecondsSince(frame));
    warmUpMs += MillisecondsSince(frame);
  }
  figures["warmUpMs"] = warmUpMs;
  figures["worstWarmUpFrameMs"] = worstWarmUpFrameMs;
  kf::Engine engine;
  kf::World& world = engine.world();
  kf::BuildVillageBackdrop(world, kf::BackdropValues{});
  double lastFrameMs = 0;
  auto drawFrames = [&](int count) {
    double worst = 0;
    for (int i = 0; i < count; ++i) {
      auto frame = std::chrono::steady_clock::now();
      engine.AdvanceFrame(kf::Engine::kHeadlessFrame);
      renderer.Render(world, kWidth, kHeight);
      context.Finish();
      lastFrameMs = MillisecondsSince(frame);
      worst = std::max(worst, lastFrameMs);
    }
    return worst;
  };
  figures["firstFrameMs"] = drawFrames(1);
  figures["worstOfNext10Ms"] = drawFrames(10);
  kf::RenderSettings::Of(world).skybox = kf::SkyMaterial::Night();
  world.Find("Sun")->GetComponent<kf::Light>()->intensity = 0.2f;
  world.Instantiate(kf::ArtKit::Get().FindTemplate("StreetLamp"), {2.0f, 0.0f, 12.0f}, glm::quat(1, 0, 0, 0));
  figures["worstNightFrameMs"] = drawFrames(5);
  figures["lastNightFrameMs"] = lastFrameMs;  // what a night frame costs once nothing is new
  kf::GameObject* glass = kf::AddMeshObject(world, "Glass", kf::ArtKit::Get().FindMesh("box"),
                                            kf::Material::Make(glm::vec4(0.6f, 0.8f, 1.0f, 0.5f)));
  glass->transform().SetPosition({-2.0f, 1.0f, 8.0f});
  figures["worstTransparentFrameMs"] = drawFrames(5);
  return figures;
}

// Argument 0: 0 a cold shader cache (a fresh folder each time), 1 a warm one. Argument 1: 1 when
// the renderer warms up first, as the window does during the splash. The time is start-up plus
// the first frame of the village; the counters say where the hitches are.
void BM_RendererStartInFreshProcess(benchmark::State& state) {
  const bool warmCache = state.range(0) == 1, warmUp = state.range(1) == 1;
  const std::string child = warmUp ? "start-warm-up" : "start";
  kf::bench::FreshFolder keptCache;
  if (warmCache) kf::bench::RunChild(child, "MESA_SHADER_CACHE_DIR='" + keptCache.path() + "'");  // fills it
  kf::bench::Figures sum;
  for (auto _ : state) {
    kf::bench::FreshFolder coldCache;
    const kf::bench::Figures f =
        kf::bench::RunChild(child, "MESA_SHADER_CACHE_DIR='" + (warmCache ? keptCache : coldCache).path() + "'");
    if (f.empty()) {
      state.SkipWithError("the child could not draw (no GL context?)");
      return;
    }
    state.SetIterationTime((f.at("initMs") + f.at("firstFrameMs")) / 1000.0);
    for (const auto& [name, value] : f) sum[name] += value;
  }
  for (const auto& [name, value] : sum) state.counters[name] = value / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RendererStartInFreshProcess)
    ->ArgNames({"warmCache", "warmUp"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// Shader compilation and the GL objects a renderer makes at start-up, again in one process: after
// the first time the driver's in-process cache answers (see BM_RendererStartInFreshProcess for
// what a player's start costs).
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

// Driver-bound: on the software rasteriser the time is its vertex work on 10,000 instances, which
// the timed Render call waits for; our own share is the prepareMs counter.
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
  state.SetLabel("driver-bound");
}
BENCHMARK(BM_Submit10000InstancedMeshes)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// CPU time of submitting one frame of the gameplay scene while flying and fighting (the
// rasteriser's work is finished outside the timed part), and its draw calls. Argument: 0 by day,
// 1 by night.
void BM_SubmitGamePlayFrame(benchmark::State& state) {
  Gpu& gpu = SharedGpu();
  if (!gpu.ok) {
    state.SkipWithError("no GL context");
    return;
  }
  kf::bench::GamePlayRun run(1, state.range(0) == 1);
  if (!run.ok()) {
    state.SkipWithError(run.why().c_str());
    return;
  }
  gpu.renderer.SetRenderScale(1.0f);
  for (int i = 0; i < 3; ++i) {
    run.Frame();
    gpu.renderer.Render(run.world(), kWidth, kHeight);
    gpu.context.Finish();
  }
  for (auto _ : state) {
    state.PauseTiming();
    run.Frame();
    state.ResumeTiming();
    gpu.renderer.Render(run.world(), kWidth, kHeight);
    state.PauseTiming();
    gpu.context.Finish();
    state.ResumeTiming();
  }
  Report(state, gpu.renderer.stats());
  state.counters["staticShadowDraws"] = gpu.renderer.stats().staticShadowDraws;
  gpu.renderer.SetRenderScale(0.0f);
}
BENCHMARK(BM_SubmitGamePlayFrame)->ArgName("night")->Arg(0)->Arg(1)->Iterations(600)->Unit(benchmark::kMillisecond)
    ->Repetitions(3)->ReportAggregatesOnly(true);

double Percentile(std::vector<double> values, double share) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<size_t>(share * static_cast<double>(values.size())))];
}

// Whole frames of the gameplay scene as the window makes them while flying and fighting: the
// frame's simulation, the 3D view, the interface over it, and the wait for the rasteriser (the
// window's present, less the copy to the screen). Arguments: the window's width (1280 x 720 or
// 800 x 480), 0 by day or 1 by night, and the 3D view's share of the size in percent, 0 for the
// window's own choice from the frame times. Counters: the median and 95th percentile of the
// frames' work time, and the share of frames drawn at full size. Set KF_BENCH_PLAY_PNG=prefix to
// keep a picture of the last frame.
void BM_GamePlayFramesPerSecond(benchmark::State& state) {
  Gpu& gpu = SharedGpu();
  if (!gpu.ok || !gpu.ui()) {
    state.SkipWithError("no GL context");
    return;
  }
  const int width = static_cast<int>(state.range(0)), height = width == kWidth ? kHeight : 480;
  const bool night = state.range(1) == 1;
  kf::bench::GamePlayRun run(1, night);
  if (!run.ok()) {
    state.SkipWithError(run.why().c_str());
    return;
  }
  gpu.renderer.SetRenderScale(static_cast<float>(state.range(2)) / 100.0f);
  // What the window has done by the time of the fight: warmed up over the splash, and drawn the
  // scene for a while (here a second of the fight's first frame).
  for (kf::RenderWarmUp warm(gpu.renderer); !warm.done();) warm.Step(width, height, 8.0);
  for (int i = 0; i < 60; ++i) {
    const auto started = std::chrono::steady_clock::now();
    gpu.DrawWindowFrame(run.world(), width, height);
    gpu.renderer.FrameFinished(MillisecondsSince(started));
  }
  std::vector<double> frames;
  frames.reserve(state.max_iterations);
  int fullSize = 0;
  for (auto _ : state) {
    const auto started = std::chrono::steady_clock::now();
    run.Frame();
    gpu.DrawWindowFrame(run.world(), width, height);
    frames.push_back(MillisecondsSince(started));
    gpu.renderer.FrameFinished(frames.back());
    fullSize += gpu.renderer.stats().renderScale >= 1.0f;
  }
  if (const char* prefix = std::getenv("KF_BENCH_PLAY_PNG")) {
    const std::string name = std::string(prefix) + (night ? "night" : "day") + std::to_string(width) + "_" +
                             std::to_string(state.range(2)) + ".png";
    const std::vector<uint8_t> all = gpu.context.ReadPixels();
    kf::PixelImage picture{width, height, {}};
    for (int y = kHeight - height; y < kHeight; ++y)  // rows from the top; the frame fills the lower left
      picture.rgba.insert(picture.rgba.end(), all.begin() + static_cast<long>(y) * kWidth * 4,
                          all.begin() + (static_cast<long>(y) * kWidth + width) * 4);
    std::string error;
    kf::WritePng(name, picture, error);
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["medianMs"] = Percentile(frames, 0.5);
  state.counters["p95Ms"] = Percentile(frames, 0.95);
  state.counters["fullSizeShare"] = static_cast<double>(fullSize) / static_cast<double>(frames.size());
  Report(state, gpu.renderer.stats());
  gpu.renderer.SetRenderScale(0.0f);
}
// 1200 frames: the fight, the cut and 20 s of flying on, as the script plays them.
BENCHMARK(BM_GamePlayFramesPerSecond)
    ->ArgNames({"width", "night", "scale"})
    ->Args({1280, 0, 0})
    ->Args({1280, 1, 0})
    ->Args({800, 0, 0})
    ->Args({800, 1, 0})
    ->Args({1280, 0, 100})
    ->Args({1280, 0, 50})
    ->Args({1280, 1, 100})
    ->Args({1280, 1, 50})
    ->Iterations(1200)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()  // the rasteriser's threads too: what the frame costs on a busy machine
    ->UseRealTime();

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

// Whole frames of the menu's main page at 1280 x 720, as the window draws them: the game's frame,
// the village with its drifting kites, then (argument 1) every widget of the page over it, all
// rasterised. Argument 0 leaves the widgets out, for the share they take.
void BM_MenuFramesPerSecond(benchmark::State& state) {
  Gpu& gpu = SharedGpu();
  if (!gpu.ok) {
    state.SkipWithError("no GL context");
    return;
  }
  kf::bench::FreshFolder data;
  kf::Engine engine;
  kf::Storage::SetDataDir(data.path());
  kf::RegisterGameScenes(engine.world());
  kf::PlayerDataManager::Record().Login = 1;  // the main page rather than the name entry
  engine.world().LoadSceneNow(kf::kMenuScene);
  kf::UIRenderer ui;
  kf::UILayout layout;
  kf::UIPointer pointer;
  if (!ui.Init(true)) {
    state.SkipWithError("no UI drawing");
    return;
  }
  ui.SetTextureLookup([&gpu](const std::string& name) { return gpu.renderer.TextureId(name); });
  const bool widgets = state.range(0) == 1;
  auto frame = [&] {
    engine.AdvanceFrame(kf::Engine::kHeadlessFrame);
    gpu.renderer.Render(engine.world(), kWidth, kHeight);
    layout.Collect(engine.world(), kWidth, kHeight);
    ui.BeginFrame(kWidth, kHeight, 1.0f, 1.0f / 60.0f);
    if (widgets) ui.DrawWidgets(layout, pointer);
    ui.EndFrame();
    gpu.context.Finish();
  };
  for (int i = 0; i < 30; ++i) frame();  // the side panel has slid in
  for (auto _ : state) frame();
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["widgets"] = static_cast<double>(layout.widgets().size());
  Report(state, gpu.renderer.stats());
  ui.Shutdown();
}
BENCHMARK(BM_MenuFramesPerSecond)
    ->ArgName("widgets")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()  // the rasteriser's threads too
    ->UseRealTime()
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  if (kf::bench::RunChildIfAsked(argc, argv, {{"start", [] { return StartInFreshProcess(false); }},
                                              {"start-warm-up", [] { return StartInFreshProcess(true); }}}))
    return 0;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
