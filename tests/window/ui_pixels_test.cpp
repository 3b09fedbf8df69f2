// The widgets drawn for real into an offscreen GL context (Mesa's software rasteriser) and read
// back: a turned button is drawn where it is hit, a disabled button looks grey, a scroll view cuts
// its content, a world-space sign sits over its point and a marker on the edge; the interface's
// kept picture follows every change and lies over whatever is under it. Set KF_UI_PNG to a file
// name to keep the picture.
#include <gtest/gtest.h>

#include <cstdlib>

#include "TestSupport.h"
#include "engine/graphics/Graphics.h"
#include "engine/os/Screenshot.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UIPointer.h"
#include "engine/ui/UIRenderer.h"
#include "engine/ui/WorldAnchor.h"
#include "render/GL.h"
#include "render/Renderer.h"
#include "SuiteGl.h"

namespace kf {
namespace {

constexpr int kWidth = 1280, kHeight = 720;
const glm::vec4 kBackground{0.55f, 0.78f, 0.95f, 1.0f};

class UiPixelsTest : public test::GameTest {
 protected:
  static void SetUpTestSuite() { gl_.Start(kWidth, kHeight); }
  static void TearDownTestSuite() { gl_.Stop(); }
  void SetUp() override {
    KF_REQUIRE_GL(gl_);
    ASSERT_TRUE(ui.Init(true));
    ui.SetTextureLookup([](const std::string& name) { return gl_.renderer->TextureId(name); });
    canvas = world().CreateObject("Canvas")->AddComponent<Canvas>();
  }
  template <class T>
  T* Add(const std::string& name, Widget& parent, glm::vec2 topLeft, glm::vec2 size) {
    auto* w = world().CreateObject(name, &parent.transform())->AddComponent<T>();
    w->anchor = w->pivot = {0, 0};
    w->offset = topLeft;
    w->size = size;
    return w;
  }
  void Draw(glm::vec4 background = kBackground) {
    Frames(1);
    layout.Collect(world(), kWidth, kHeight);
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(background.r, background.g, background.b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ui.BeginFrame(kWidth, kHeight, 1.0f, 1.0f / 60.0f);
    ui.DrawWidgets(layout, pointer);
    ui.EndFrame();
    pixels = gl_.context->ReadPixels();
    if (const char* path = std::getenv("KF_UI_PNG")) {
      std::string error;
      WritePng(path, PixelImage{kWidth, kHeight, pixels}, error);
    }
  }
  glm::vec3 At(glm::vec2 p) const {
    const uint8_t* c = &pixels[(static_cast<size_t>(p.y) * kWidth + static_cast<size_t>(p.x)) * 4];
    return glm::vec3(c[0], c[1], c[2]) / 255.0f;
  }
  static float Saturation(glm::vec3 c) {
    const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    return hi > 0 ? (hi - lo) / hi : 0.0f;
  }
  static bool Near(glm::vec3 a, glm::vec3 b) { return glm::length(a - b) < 0.06f; }

  UIRenderer ui;
  UILayout layout;
  UIPointer pointer;
  Canvas* canvas = nullptr;
  std::vector<uint8_t> pixels;
  static test::SuiteGl gl_;
};

test::SuiteGl UiPixelsTest::gl_;

TEST_F(UiPixelsTest, ScreenOfTheNewWidgetsLooksAsItIsTouched) {
  // A card with a long title, a buy button and a disabled one.
  auto* card = Add<Panel>("Card", *canvas, {40, 40}, {360, 300});
  card->color = {1.0f, 0.96f, 0.89f, 1.0f};
  auto* title = Add<Text>("Title", *card, {20, 16}, {320, 60});
  title->text = "The Golden Dragon Kite of the Northern Festival";
  title->bold = true;
  title->fontSize = 40;
  auto* cut = Add<Text>("Cut", *card, {20, 84}, {320, 40});
  cut->text = "Unlocks after level twelve of the village tournament";
  cut->fit = TextFit::Ellipsis;
  cut->fontSize = 28;
  auto* buy = Add<Button>("Buy", *card, {20, 190}, {150, 80});
  buy->label = "Buy";
  buy->icon = "coin";
  auto* locked = Add<Button>("Locked", *card, {190, 190}, {150, 80});
  locked->label = "Buy";
  locked->icon = "coin";
  locked->interactable = false;
  auto* badge = Add<Image>("NewBadge", *locked, {120, -12}, {40, 40});  // greyed with its button
  badge->color = {0.9f, 0.15f, 0.25f, 1.0f};
  badge->cornerRadius = 20;
  auto* liveBadge = Add<Image>("NewBadge", *buy, {120, -12}, {40, 40});
  liveBadge->color = badge->color;
  liveBadge->cornerRadius = 20;

  // The spin button turned 45 degrees about its centre (640, 180).
  auto* spin = Add<Button>("Spin", *canvas, {640, 180}, {160, 160});
  spin->pivot = {0.5f, 0.5f};
  spin->rotation = 45.0f;
  spin->label = "Spin";
  spin->color = {0.3f, 0.7f, 0.3f, 1.0f};

  // A catalogue: 12 kites in rows of three, scrolled part way.
  auto* frame = Add<Panel>("CatalogueFrame", *canvas, {860, 40}, {380, 420});
  frame->color = {1, 1, 1, 1};
  auto* view = Add<ScrollView>("Catalogue", *frame, {10, 10}, {360, 400});
  auto* content = Add<Panel>("Content", *view, {0, 0}, {360, 10});
  content->color = {0.93f, 0.9f, 0.86f, 1};
  content->cornerRadius = 0;
  view->content = content;
  auto* grid = content->gameObject().AddComponent<GridLayout>();
  grid->cellSize = {100, 130};
  grid->spacing = {10, 10};
  grid->padding = 10;
  for (int i = 0; i < 12; ++i) {
    auto* item = world().CreateObject("Kite" + std::to_string(i), &content->transform())->AddComponent<Image>();
    item->stretchX = item->stretchY = true;
    item->sprite = "kite" + std::to_string(i);
    item->cornerRadius = 12;
  }
  view->SetScrollPosition({0, 60});

  // Tabs in a toggle group.
  auto* tabs = canvas->gameObject().AddComponent<ToggleGroup>();
  for (int i = 0; i < 3; ++i) {
    const glm::vec2 at{40.0f + 200.0f * static_cast<float>(i), 380};
    auto* tab = Add<Toggle>("Tab" + std::to_string(i), *canvas, at, {180, 50});
    tab->label = i == 0 ? "Kites" : i == 1 ? "Threads" : "Gifts";
    tab->SetGroup(tabs);
  }
  tabs->toggles()[1]->SetIsOn(true);

  // A buy-zone sign over a point 12 m ahead and a marker for a target far to the right.
  GameObject* eye = world().CreateObject("Main Camera");
  eye->tag = "MainCamera";
  eye->AddComponent<Camera>();
  GameObject* signObject = world().CreateObject("ZoneSign", &canvas->transform());
  auto* sign = signObject->AddComponent<Panel>();
  sign->size = {260, 150};
  sign->color = {0.2f, 0.25f, 0.4f, 0.92f};
  auto* anchor = signObject->AddComponent<WorldAnchor>();
  anchor->worldPosition = {-0.3f, -3.4f, 12.0f};
  auto* signTitle = Add<Text>("Title", *sign, {10, 8}, {240, 40});
  signTitle->text = "Kite Workshop";
  signTitle->color = {1, 1, 1, 1};
  signTitle->bold = true;
  auto* price = Add<Text>("Price", *sign, {70, 60}, {180, 40});
  price->text = "<color=#ffd23c>2 500</color> coins";
  price->richText = true;
  price->color = {1, 1, 1, 1};
  auto* ring = Add<Image>("Fill", *sign, {12, 56}, {56, 56});
  ring->fillMethod = FillMethod::Radial;
  ring->fillAmount = 0.65f;
  ring->color = {0.4f, 0.85f, 0.35f, 1};
  ring->ringWidth = 9;

  GameObject* markerObject = world().CreateObject("Marker", &canvas->transform());
  auto* marker = markerObject->AddComponent<Panel>();
  marker->size = {90, 90};
  marker->cornerRadius = 45;
  marker->color = {1.0f, 0.48f, 0.24f, 1.0f};
  auto* pin = markerObject->AddComponent<WorldAnchor>();
  pin->worldPosition = {80, -30, 20};
  pin->pinToScreenEdge = true;
  pin->minScale = pin->maxScale = 1.0f;
  pin->edgeMargin = 40;  // room for the arrow outside the circle
  // The arrow sits just outside the circle and turns about the circle's centre.
  auto* arrow = Add<Image>("Arrow", *marker, {0, 0}, {24, 24});
  arrow->color = {1.0f, 0.48f, 0.24f, 1.0f};
  arrow->anchor = {0.5f, 0.5f};
  arrow->pivot = {0.5f, 2.6f};
  arrow->rotation = 45;
  arrow->cornerRadius = 4;
  auto* distance = Add<Text>("Distance", *marker, {5, 25}, {80, 40});
  distance->color = {1, 1, 1, 1};
  distance->bold = true;
  distance->fontSize = 26;
  pin->edgeArrow = arrow;
  pin->distanceLabel = distance;

  Draw();

  // The turned button: its tip outside the unturned square is green, the square's corner is sky.
  EXPECT_GT(At({640, 180 - 105}).g, 0.55f) << "the top tip of the diamond";
  EXPECT_TRUE(Near(At({640 - 75, 180 - 75}), glm::vec3(kBackground))) << "the unturned corner";
  EXPECT_EQ(UILayout::ControlFor(layout.HitTest({640, 180 - 105})), spin);

  // Enabled orange, disabled grey.
  const glm::vec3 enabledFace = At({35 + 20 + 75, 40 + 190 + 70});
  const glm::vec3 disabledFace = At({40 + 190 + 10, 40 + 190 + 70});
  EXPECT_GT(Saturation(enabledFace), 0.5f);
  EXPECT_LT(Saturation(disabledFace), 0.25f);
  EXPECT_GT(Saturation(At({40 + 20 + 140, 40 + 190 + 8})), 0.6f) << "the badge of the buy button";
  EXPECT_LT(Saturation(At({40 + 190 + 140, 40 + 190 + 8})), 0.3f) << "the badge of the disabled one";

  // Nothing of the catalogue below its view: the frame's white shows there.
  EXPECT_TRUE(Near(At({1050, 40 + 415}), glm::vec3(1.0f)));
  EXPECT_FALSE(Near(At({1050, 300}), glm::vec3(1.0f))) << "inside the view, a kite or the content";

  // The sign over its point, and the marker on the right edge.
  const glm::vec2 signCentre = layout.RectOf(*sign).center();
  EXPECT_LT(At(signCentre + glm::vec2(0, 45)).b, 0.6f) << "the sign's dark face";
  EXPECT_TRUE(pin->pinned());
  const ScreenRect markerRect = layout.RectOf(*marker);
  EXPECT_NEAR(markerRect.x + markerRect.w, kWidth - pin->edgeMargin, 0.5f);
  EXPECT_GT(At(markerRect.center() + glm::vec2(0, -30)).r, 0.9f);
}

// The interface is drawn into a picture of its own, again only where it changed, and laid over
// each frame: a frame with nothing new draws nothing again yet shows it all over a new background;
// a changed label and a hidden button show at once, and only their tiles are drawn again.
TEST_F(UiPixelsTest, KeptInterfaceFollowsEveryChangeOverAChangingFrame) {
  auto* panel = Add<Panel>("Card", *canvas, {100, 100}, {300, 120});
  panel->color = {0.9f, 0.3f, 0.2f, 1.0f};
  auto* label = Add<Text>("Count", *panel, {20, 20}, {260, 80});
  label->text = "1";
  label->color = {1, 1, 1, 1};
  auto* button = Add<Button>("Go", *canvas, {900, 500}, {200, 100});
  const glm::vec2 panelPoint{120, 200}, labelPoint{250, 160}, buttonPoint{1000, 520}, empty{640, 40};
  Draw();
  EXPECT_FLOAT_EQ(ui.redrawnShare(), 1.0f);
  const glm::vec3 panelColor = At(panelPoint), buttonColor = At(buttonPoint);

  const glm::vec4 dusk{0.2f, 0.2f, 0.4f, 1.0f};
  Draw(dusk);
  EXPECT_FLOAT_EQ(ui.redrawnShare(), 0.0f) << "nothing changed, yet the interface was drawn again";
  EXPECT_TRUE(Near(At(empty), glm::vec3(dusk))) << "the frame under the interface is not the new one";
  EXPECT_TRUE(Near(At(panelPoint), panelColor)) << "the kept panel is not laid over the frame";
  EXPECT_TRUE(Near(At(buttonPoint), buttonColor));

  label->text = "8888";  // wider: covers the point beside the single digit
  const glm::vec3 beforeLabel = At(labelPoint);
  Draw(dusk);
  EXPECT_GT(ui.redrawnShare(), 0.0f);
  EXPECT_LT(ui.redrawnShare(), 0.5f) << "a changed label drew more than its own tiles again";
  EXPECT_FALSE(Near(At(labelPoint), beforeLabel)) << "the changed label does not show";

  button->gameObject().SetActive(false);
  Draw(dusk);
  EXPECT_TRUE(Near(At(buttonPoint), glm::vec3(dusk))) << "a hidden button stays in the kept picture";
  EXPECT_TRUE(Near(At(panelPoint), panelColor));
}

}  // namespace
}  // namespace kf
