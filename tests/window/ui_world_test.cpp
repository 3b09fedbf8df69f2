// Widgets tied to points in the world: projected with the main camera, hidden behind it, scaled
// with distance, pressed where they are drawn, and markers pinned to the screen edge.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engine/graphics/Graphics.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UIPointer.h"
#include "engine/ui/WorldAnchor.h"

namespace kf {
namespace {

/// A camera at the origin looking along +z (+x is screen right), a 1280 x 720 screen.
class UiWorldTest : public test::GameTest {
 protected:
  UiWorldTest() {
    GameObject* eye = world().CreateObject("Main Camera");
    eye->tag = "MainCamera";
    camera = eye->AddComponent<Camera>();
    canvas = world().CreateObject("Canvas")->AddComponent<Canvas>();
  }
  /// A 300 x 150 sign over `at` with a 200 x 80 button in its middle.
  WorldAnchor* AddSign(const std::string& name, glm::vec3 at, int* clicks) {
    GameObject* object = world().CreateObject(name, &canvas->transform());
    object->AddComponent<Panel>()->size = {300, 150};
    auto* anchor = object->AddComponent<WorldAnchor>();
    anchor->worldPosition = at;
    auto* button = world().CreateObject(name + "Button", &object->transform())->AddComponent<Button>();
    button->size = {200, 80};
    button->AddListener([clicks] { ++*clicks; });
    return anchor;
  }
  glm::vec2 Projected(glm::vec3 at) const { return glm::vec2(camera->WorldToScreenPoint(at, 1280, 720)); }
  bool Tap(glm::vec2 p) {
    layout.Collect(world(), 1280, 720);
    pointer.Down(1, p, layout);
    return pointer.Up(1, p, layout);
  }

  Camera* camera = nullptr;
  Canvas* canvas = nullptr;
  UILayout layout;
  UIPointer pointer;
};

TEST_F(UiWorldTest, SignIsPressedWhereItIsDrawnAndNotFromBehindTheCamera) {
  int centre = 0, right = 0;
  AddSign("Centre", {0, 0, 10}, &centre);
  WorldAnchor* rightSign = AddSign("Right", {6, -1, 10}, &right);
  const glm::vec2 rightOnScreen = Projected(rightSign->point());
  ASSERT_GT(rightOnScreen.x, 640 + 300);
  EXPECT_TRUE(Tap({640, 360}));
  // 11.7 m away its button is drawn at 10 / 11.7 of its size: 85 px each side of its centre.
  EXPECT_TRUE(Tap(rightOnScreen + glm::vec2(80, 0))) << "near the right edge of its button";
  EXPECT_FALSE(Tap(rightOnScreen + glm::vec2(90, 0))) << "where the button would reach unscaled";
  EXPECT_FALSE(Tap({640, 360 + 100})) << "below the centre sign";
  EXPECT_EQ(centre, 1);
  EXPECT_EQ(right, 1);

  // Turned round, the signs lie behind the camera: not drawn, not pressed, at any point.
  camera->transform().SetEulerAngles({0, 180, 0});
  EXPECT_FALSE(Tap({640, 360}));
  EXPECT_FALSE(Tap(rightOnScreen));
  EXPECT_FALSE(rightSign->shown());
  for (const PlacedWidget& p : layout.widgets()) EXPECT_EQ(dynamic_cast<Button*>(p.widget), nullptr);
  EXPECT_EQ(centre + right, 2);

  // A sign in front follows its target as the target moves.
  camera->transform().SetEulerAngles({0, 0, 0});
  GameObject* bag = world().CreateObject("MoneyBag");
  rightSign->target = bag;
  bag->transform().SetPosition({-4, 1, 8});
  EXPECT_TRUE(Tap(Projected(bag->transform().position())));
  EXPECT_EQ(right, 2);
}

TEST_F(UiWorldTest, SignsScaleWithDistanceWithinLimitsAndNearerOnesCoverFartherOnes) {
  int clicks = 0;
  WorldAnchor* sign = AddSign("Sign", {0, 0, 10}, &clicks);
  Panel* panel = sign->GetComponent<Panel>();
  struct Case {
    float depth, width;
  };
  for (const Case& c : std::vector<Case>{{10, 300}, {20, 150}, {100, 300 * 0.4f}, {2, 300 * 1.5f}}) {
    sign->worldPosition = {0, 0, c.depth};
    layout.Collect(world(), 1280, 720);
    EXPECT_NEAR(layout.RectOf(*panel).w, c.width, 0.01f) << "at " << c.depth << " m";
  }

  // Past its greatest distance a sign is not drawn, and so not pressed.
  sign->maxDistance = 30.0f;
  sign->worldPosition = {0, 0, 29};
  EXPECT_TRUE(Tap({640, 360}));
  sign->worldPosition = {0, 0, 31};
  EXPECT_FALSE(Tap({640, 360}));
  EXPECT_FALSE(sign->shown());

  int nearClicks = 0, farClicks = 0;
  sign->gameObject().SetActive(false);
  AddSign("Near", {0, 0, 8}, &nearClicks);  // made first, so hierarchy order alone would put it below
  AddSign("Far", {0, 0, 16}, &farClicks);
  EXPECT_TRUE(Tap({640, 360}));
  EXPECT_EQ(nearClicks, 1);
  EXPECT_EQ(farClicks, 0);
}

TEST_F(UiWorldTest, MarkerPinsToTheEdgeTowardsItsTargetWithDistanceAndArrow) {
  GameObject* object = world().CreateObject("Marker", &canvas->transform());
  auto* panel = object->AddComponent<Panel>();
  panel->size = {80, 80};
  auto* marker = object->AddComponent<WorldAnchor>();
  marker->pinToScreenEdge = true;
  marker->minScale = marker->maxScale = 1.0f;
  auto* arrow = world().CreateObject("Arrow", &object->transform())->AddComponent<Image>();
  auto* label = world().CreateObject("Distance", &object->transform())->AddComponent<Text>();
  marker->edgeArrow = arrow;
  marker->distanceLabel = label;

  enum Edge { None, Left, Right, Bottom, Top };
  struct Case {
    glm::vec3 target;
    Edge edge;
    float arrow;
    const char* label;
    const char* what;
  };
  const std::vector<Case> cases = {
      {{0, 0, 10}, None, 180, "10 m", "on screen: over the target, arrow down"},
      {{60, 0, 10}, Right, 90, "61 m", "far to the right"},
      {{0, 40, 10}, Top, 0, "41 m", "far above"},
      {{-5, 0, -10}, Left, -90, "11 m", "behind, to the left"},
      {{0, 0, -25}, Bottom, 180, "25 m", "straight behind"},
  };
  const float margin = marker->edgeMargin;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    marker->worldPosition = c.target;
    Frames(1);
    layout.Collect(world(), 1280, 720);
    const ScreenRect r = layout.RectOf(*panel);
    EXPECT_TRUE(marker->shown());
    EXPECT_EQ(marker->pinned(), c.edge != None);
    EXPECT_NEAR(arrow->rotation, c.arrow, 0.5f);
    EXPECT_EQ(label->text, c.label);
    EXPECT_GE(r.x, margin - 0.01f);
    EXPECT_GE(r.y, margin - 0.01f);
    EXPECT_LE(r.x + r.w, 1280 - margin + 0.01f);
    EXPECT_LE(r.y + r.h, 720 - margin + 0.01f);
    switch (c.edge) {
      case None: EXPECT_LT(glm::length(r.center() - Projected(c.target)), 0.01f); break;
      case Left: EXPECT_NEAR(r.x, margin, 0.01f); break;
      case Right: EXPECT_NEAR(r.x + r.w, 1280 - margin, 0.01f); break;
      case Top: EXPECT_NEAR(r.y, margin, 0.01f); break;
      case Bottom: EXPECT_NEAR(r.y + r.h, 720 - margin, 0.01f); break;
    }
  }
}

}  // namespace
}  // namespace kf
