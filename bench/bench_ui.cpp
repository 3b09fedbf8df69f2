// CPU cost of the UI of one screen: placing 100 widgets and building their draw lists (what the
// window submits each frame, without the GL draw itself), and of hit testing a touch; and the same
// screen with 20 signs tied to points of the world (a farm's buy zones), projected every frame.
// Each figure is the median of 9 runs.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/graphics/Graphics.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UIPointer.h"
#include "engine/ui/UIRenderer.h"
#include "engine/ui/WorldAnchor.h"

namespace {
using namespace kf;

template <class T>
T* Add(Widget& parent, const std::string& name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size) {
  auto* w = parent.world().CreateObject(name, &parent.transform())->AddComponent<T>();
  w->anchor = w->pivot = anchor;
  w->offset = offset;
  w->size = size;
  return w;
}

/// A busy shop-like screen: 10 cards of 10 widgets each (panel, image, fill ring, texts, buttons,
/// slider, toggle, badge), 100 widgets in all under one canvas.
void BuildScreen(World& world) {
  auto* canvas = world.CreateObject("Canvas")->AddComponent<Canvas>();
  for (int card = 0; card < 10; ++card) {
    const glm::vec2 at{60.0f + 240.0f * static_cast<float>(card % 5), 60.0f + 320.0f * static_cast<float>(card / 5)};
    auto* panel = Add<Panel>(*canvas, "Card", {0, 0}, at, {220, 300});
    panel->color = {1.0f, 0.96f, 0.89f, 1.0f};
    Add<Image>(*panel, "Picture", {0.5f, 0.0f}, {0, 16}, {120, 120})->sprite = "kite1";
    auto* ring = Add<Image>(*panel, "Ring", {1.0f, 0.0f}, {-10, 10}, {40, 40});
    ring->fillMethod = FillMethod::Radial;
    ring->fillAmount = 0.1f * static_cast<float>(card);
    auto* title = Add<Text>(*panel, "Title", {0.5f, 0.0f}, {0, 140}, {200, 34});
    title->text = "Kite <b>" + std::to_string(card) + "</b> <color=#ff7a3c>new</color>";
    title->richText = true;
    title->fontSize = 26;
    auto* price = Add<Text>(*panel, "Price", {0.5f, 0.0f}, {0, 176}, {200, 30});
    price->text = "12.5k coins to unlock this kite for every level";
    price->fontSize = 18;
    Add<Button>(*panel, "Buy", {0.5f, 1.0f}, {-50, -12}, {96, 56})->label = "Buy";
    auto* ad = Add<Button>(*panel, "Ad", {0.5f, 1.0f}, {50, -12}, {96, 56});
    ad->label = "Free";
    ad->interactable = card % 2 == 0;
    Add<Slider>(*panel, "Volume", {0.5f, 1.0f}, {0, -80}, {180, 20})->SetValueWithoutNotify(0.5f);
    Add<Toggle>(*panel, "Tail", {0.0f, 1.0f}, {10, -110}, {120, 30})->label = "Tail";
    Add<Panel>(*panel, "Badge", {0.0f, 0.0f}, {-8, -8}, {48, 28})->color = {0.9f, 0.2f, 0.3f, 1.0f};
  }
}

/// 20 buy-zone signs (panel, title, price, fill ring and a button: 100 widgets) over a farm around
/// a camera, a few of them behind it; some cards of the screen turned and pulsing.
void AddWorldSigns(World& world) {
  GameObject* eye = world.CreateObject("Main Camera");
  eye->tag = "MainCamera";
  eye->AddComponent<Camera>();
  eye->transform().SetPosition({0, 8, -6});
  eye->transform().SetEulerAngles({25, 0, 0});
  auto* canvas = world.CreateObject("WorldCanvas")->AddComponent<Canvas>();
  for (int i = 0; i < 20; ++i) {
    GameObject* object = world.CreateObject("BuyZoneSign", &canvas->transform());
    auto* sign = object->AddComponent<Panel>();
    sign->size = {260, 150};
    auto* anchor = object->AddComponent<WorldAnchor>();
    const float x = -24.0f + 12.0f * static_cast<float>(i % 5), z = -12.0f + 14.0f * static_cast<float>(i / 5);
    anchor->worldPosition = {x, 2.0f, z};
    auto* title = Add<Text>(*sign, "Title", {0.5f, 0.0f}, {0, 8}, {240, 40});
    title->text = "Kite Workshop " + std::to_string(i);
    title->bold = true;
    Add<Text>(*sign, "Price", {1.0f, 0.5f}, {-10, 10}, {170, 40})->text = "2 500 coins";
    auto* ring = Add<Image>(*sign, "Fill", {0.0f, 0.5f}, {12, 10}, {56, 56});
    ring->fillMethod = FillMethod::Radial;
    ring->fillAmount = 0.05f * static_cast<float>(i);
    ring->ringWidth = 9;
    Add<Button>(*sign, "Buy", {0.5f, 1.0f}, {0, 30}, {120, 50})->label = "Buy";
  }
  int cards = 0;
  for (Panel* card : world.FindObjectsOfType<Panel>())
    if (card->gameObject().name == "Card" && cards++ % 3 == 0) {
      card->rotation = 8.0f;
      card->scale = {1.05f, 1.05f};
    }
}

/// One whole UI frame a benchmark iteration: the layout and its draw lists.
void LayoutAndSubmitFrames(benchmark::State& state, World& world) {
  UIRenderer ui;
  ui.Init(false);
  UILayout layout;
  UIPointer pointer;
  for (auto _ : state) {
    layout.Collect(world, 1280, 720);
    ui.BeginFrame(1280, 720, 1.0f, 1.0f / 60.0f);
    ui.DrawWidgets(layout, pointer);
    ui.EndFrame();
    benchmark::DoNotOptimize(ui.vertexCount());
  }
  state.counters["widgets"] = static_cast<double>(layout.widgets().size());
  state.counters["vertices"] = ui.vertexCount();
}

void BM_UiLayoutAndSubmit100Widgets(benchmark::State& state) {
  Log::SetEcho(false);
  Engine engine;
  BuildScreen(engine.world());
  LayoutAndSubmitFrames(state, engine.world());
}
BENCHMARK(BM_UiLayoutAndSubmit100Widgets)->Unit(benchmark::kMicrosecond);

void BM_UiLayoutOnly100Widgets(benchmark::State& state) {
  Log::SetEcho(false);
  Engine engine;
  BuildScreen(engine.world());
  UILayout layout;
  for (auto _ : state) {
    layout.Collect(engine.world(), 1280, 720);
    benchmark::DoNotOptimize(layout.widgets().data());
  }
}
BENCHMARK(BM_UiLayoutOnly100Widgets)->Unit(benchmark::kMicrosecond);

// A finger's tap as the window handles it: a fresh layout, then down and up through hit testing.
void BM_UiTap100Widgets(benchmark::State& state) {
  Log::SetEcho(false);
  Engine engine;
  BuildScreen(engine.world());
  UILayout layout;
  UIPointer pointer;
  for (auto _ : state) {
    layout.Collect(engine.world(), 1280, 720);
    pointer.Down(1, {110, 345}, layout);
    benchmark::DoNotOptimize(pointer.Up(1, {110, 345}, layout));
  }
}
BENCHMARK(BM_UiTap100Widgets)->Unit(benchmark::kMicrosecond);

/// The figure for the screen with world-space signs: placing every widget (projecting the signs)
/// and hit testing one finger at ten points, once a frame.
void BM_UiLayoutAndHitTest100WidgetsAnd20WorldSigns(benchmark::State& state) {
  Log::SetEcho(false);
  Engine engine;
  BuildScreen(engine.world());
  AddWorldSigns(engine.world());
  UILayout layout;
  for (auto _ : state) {
    layout.Collect(engine.world(), 1280, 720);
    for (int i = 0; i < 10; ++i)
      benchmark::DoNotOptimize(layout.HitTest({64.0f + 128.0f * static_cast<float>(i), 72.0f * static_cast<float>(i)}));
  }
  int shown = 0;
  for (WorldAnchor* a : engine.world().FindObjectsOfType<WorldAnchor>()) shown += a->shown();
  state.counters["widgets"] = static_cast<double>(layout.widgets().size());
  state.counters["signs_shown"] = shown;
}
BENCHMARK(BM_UiLayoutAndHitTest100WidgetsAnd20WorldSigns)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

/// The same screen's whole UI frame: layout and its draw lists, turned and scaled vertices included.
void BM_UiLayoutAndSubmit100WidgetsAnd20WorldSigns(benchmark::State& state) {
  Log::SetEcho(false);
  Engine engine;
  BuildScreen(engine.world());
  AddWorldSigns(engine.world());
  LayoutAndSubmitFrames(state, engine.world());
}
BENCHMARK(BM_UiLayoutAndSubmit100WidgetsAnd20WorldSigns)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
