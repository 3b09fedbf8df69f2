// The widget drawing builds its draw lists without a window: every kind of widget leaves
// vertices, hidden ones leave none, and fills grow with their amount.
#include <gtest/gtest.h>

#include <imgui.h>

#include <functional>

#include "TestSupport.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UIPointer.h"
#include "engine/ui/UIRenderer.h"

namespace kf {
namespace {

class UiDrawTest : public test::GameTest {
 protected:
  // Each test starts with an empty canvas, which the world owns; the pointer kept here does not
  // own it.
  UiDrawTest() {
    ui.Init(false);
    canvas = world().CreateObject("Canvas")->AddComponent<Canvas>();
  }
  template <class T>
  T* Add(const std::string& name, Widget* parent = nullptr) {
    // Without a parent the widget hangs directly under the canvas. Widgets added without further
    // placing share one spot and overlap, which does not disturb tests that only count vertices.
    auto* w = world().CreateObject(name, &(parent ? parent : canvas)->transform())->AddComponent<T>();
    w->size = {200, 100};
    return w;
  }
  /// Vertices of one frame of the current widgets.
  int Draw() {
    // The layout has to be collected anew for each drawing, since it holds the places of the
    // widgets as they are now. The world is not stepped here, so a destroyed object needs a
    // Frames(1) before it is gone from the count.
    layout.Collect(world(), 1280, 720);
    ui.BeginFrame(1280, 720, 1.0f, 1.0f / 60.0f);
    ui.DrawWidgets(layout, pointer);
    ui.EndFrame();
    return ui.vertexCount();
  }

  /// The screen rectangle around every vertex of the last frame, and their largest alpha (0-255).
  static ScreenRect VertexBounds(unsigned* maxAlpha = nullptr) {
    // ImGui's draw data belongs to the last finished frame and holds until the next one begins, so
    // this must be called after Draw.
    ImDrawData* data = ImGui::GetDrawData();
    // With no vertices these start values give a rectangle of negative size, which ExpectInside
    // accepts within any box; a test that needs something drawn has to check the count itself.
    glm::vec2 lo(1e9f), hi(-1e9f);
    unsigned alpha = 0;
    for (int l = 0; data && l < data->CmdListsCount; ++l) {
      // Vertices are read before any clipping rectangle is applied, so geometry that would be
      // clipped on screen still widens the bounds.
      for (const ImDrawVert& v : data->CmdLists[l]->VtxBuffer) {
        lo = glm::min(lo, glm::vec2(v.pos.x, v.pos.y));
        hi = glm::max(hi, glm::vec2(v.pos.x, v.pos.y));
        alpha = std::max(alpha, (v.col >> IM_COL32_A_SHIFT) & 0xFFu);
      }
    }
    if (maxAlpha) *maxAlpha = alpha;
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  }
  static void ExpectInside(const ScreenRect& inner, const ScreenRect& outer, float slack) {
    EXPECT_GE(inner.x, outer.x - slack);
    EXPECT_GE(inner.y, outer.y - slack);
    EXPECT_LE(inner.x + inner.w, outer.x + outer.w + slack);
    EXPECT_LE(inner.y + inner.h, outer.y + outer.h + slack);
  }

  UIRenderer ui;
  UILayout layout;
  // No test moves or presses this pointer, so the widgets are drawn without any input.
  UIPointer pointer;
  Canvas* canvas = nullptr;
};

TEST_F(UiDrawTest, EveryWidgetKindDrawsSomethingAndTheGameFontIsUsed) {
  EXPECT_TRUE(ui.fontLoaded());
  EXPECT_EQ(Draw(), 0) << "an empty canvas draws nothing";
  const std::vector<std::pair<const char*, std::function<void()>>> kinds = {
      {"panel", [&] { Add<Panel>("P"); }},
      {"text", [&] { Add<Text>("T")->text = "Hello <b>kites</b>"; }},
      {"image", [&] { Add<Image>("I"); }},
      {"button", [&] { Add<Button>("B")->label = "Play"; }},
      {"hold button", [&] { Add<HoldButton>("H")->label = "Cut"; }},
      {"slider", [&] { Add<Slider>("S"); }},
      {"toggle", [&] { Add<Toggle>("G")->label = "Tail"; }},
      {"drop-down", [&] { Add<Dropdown>("D")->options = {"English"}; }},
      {"input field", [&] { Add<InputField>("F")->placeholder = "Name"; }},
      {"joystick", [&] { Add<Joystick>("J"); }},
  };
  int before = Draw();
  // The widgets stay from one round to the next, so each kind must add vertices to the total so
  // far; comparing with zero would prove nothing after the first.
  for (const auto& [kind, add] : kinds) {
    add();
    const int now = Draw();
    EXPECT_GT(now, before) << kind;
    before = now;
  }
}

TEST_F(UiDrawTest, TransparentWidgetHidesOnlyItselfAndInactiveOnesNothingAtAll) {
  auto* panel = Add<Panel>("Clear");
  // The colour's alpha belongs to this widget alone, unlike groupAlpha, which also fades the
  // children.
  panel->color.a = 0.0f;
  EXPECT_EQ(Draw(), 0);
  Add<Image>("Child", panel);
  EXPECT_GT(Draw(), 0) << "children of a see-through panel still draw";
  panel->gameObject().SetActive(false);
  EXPECT_EQ(Draw(), 0);
}

TEST_F(UiDrawTest, OpaqueFullScreenPanelBecomesTheBackdropAndHidesWhatIsBehind) {
  Add<Button>("Behind")->label = "Hidden";
  auto* full = Add<Panel>("Full");
  // A backdrop has to cover the whole screen, have square corners and be fully opaque; the steps
  // below take away the opacity and then the corners, one at a time.
  full->stretchX = full->stretchY = true;
  full->cornerRadius = 0;
  full->color = {0.2f, 0.4f, 0.6f, 1.0f};
  EXPECT_EQ(Draw(), 0) << "neither the covered button nor the backdrop itself is drawn";
  // The index counts the collected widgets from 0: the canvas, Behind, then Full at 2. When there
  // is no backdrop it is -1.
  ASSERT_EQ(layout.backdropIndex(), 2);
  EXPECT_EQ(layout.backdropColor(), full->color);
  Add<Text>("Front", full)->text = "Shown";
  const int front = Draw();
  EXPECT_GT(front, 0);

  full->color.a = 0.9f;  // see-through: what is behind shows, nothing is a backdrop
  // The count rises because the panel itself and the button behind it are now drawn along with the
  // text.
  EXPECT_GT(Draw(), front);
  EXPECT_EQ(layout.backdropIndex(), -1);
  full->color.a = 1.0f;
  full->cornerRadius = 18;  // rounded corners let the screen behind show
  Draw();
  EXPECT_EQ(layout.backdropIndex(), -1);
}

TEST_F(UiDrawTest, FillsGrowWithTheirAmount) {
  for (FillMethod method : {FillMethod::Radial, FillMethod::Horizontal, FillMethod::Vertical}) {
    SCOPED_TRACE(static_cast<int>(method));
    auto* image = Add<Image>("Fill");
    image->fillMethod = method;
    image->fillAmount = 0.0f;
    EXPECT_EQ(Draw(), 0) << "an empty fill draws nothing";
    image->fillAmount = 0.1f;
    const int some = Draw();
    EXPECT_GT(some, 0);
    // Only the radial fill is compared by count: a straight fill can grow by moving its edge, with
    // the same number of vertices.
    if (method == FillMethod::Radial) {
      image->fillAmount = 0.9f;  // past three corners: more rim points
      EXPECT_GT(Draw(), some);
    }
    // Destroying takes effect with the next frame. Without it, the image left at 0.1 or 0.9 would
    // still be drawn, and the next method's check for an empty fill would fail.
    world().Destroy(&image->gameObject());
    Frames(1);
  }
}

TEST_F(UiDrawTest, LongLabelsStayInsideTheirBoxesWithTheRealFont) {
  const std::string label = "Collect your daily reward and come back tomorrow for a bigger one";
  for (TextFit fit : {TextFit::Shrink, TextFit::Ellipsis}) {
    for (bool rich : {false, true}) {
      SCOPED_TRACE(testing::Message() << "fit " << static_cast<int>(fit) << (rich ? " rich" : " plain"));
      auto* text = Add<Text>("Label");
      text->size = {300, 40};
      // The rich text also asks for a size of 48 in a box only 40 high, so the fitting has to deal
      // with the height as well as the width.
      text->text = rich ? "<b>" + label + "</b> <size=48>!</size>" : label;
      text->richText = rich;
      text->bold = true;  // with its shadow, which must stay inside too
      text->fit = fit;
      ASSERT_GT(Draw(), 0);
      ExpectInside(VertexBounds(), layout.RectOf(*text), 1.0f);
      world().Destroy(&text->gameObject());
      Frames(1);
    }
  }
}

TEST_F(UiDrawTest, TurnedScaledAndFadedWidgetsAreDrawnWhereTheyAreTouched) {
  auto* panel = Add<Panel>("Turned");
  panel->rotation = 30.0f;
  // With the scale applied before the turn, 200 by 100 becomes 300 by 50 and then spans about 285
  // by 193, so a placed rectangle that ignored the turn would be far too low for the checks below.
  panel->scale = {1.5f, 0.5f};
  panel->cornerRadius = 0;
  ASSERT_GT(Draw(), 0);
  const ScreenRect drawn = VertexBounds();
  const ScreenRect placed = layout.RectOf(*panel);
  // Its shadow and rim reach a little beyond the panel itself.
  ExpectInside(placed, drawn, 0.01f);
  // Checked in both directions, the drawn and the placed rectangle hold each other in place: the
  // first check alone would accept a drawing that is much too large.
  ExpectInside(drawn, placed, 30.0f);

  panel->rotation = 0;
  panel->scale = {1, 1};
  panel->groupAlpha = 0.5f;
  Add<Image>("Child", panel)->color = {1, 0, 0, 1};
  unsigned alpha = 0;
  Draw();
  VertexBounds(&alpha);
  // Half of 255 is 127.5, so either rounding passes. The lower bound catches a child faded twice,
  // which would come out near 64.
  EXPECT_LE(alpha, 128u) << "the whole group drawn at half alpha";
  EXPECT_GE(alpha, 127u);
}

TEST_F(UiDrawTest, ScrollViewDrawsOnlyWhatIsInside) {
  auto* view = Add<ScrollView>("View");
  view->size = {400, 200};
  auto* content = Add<Panel>("Content", view);
  // The content is see-through so that only the two images add vertices, and its own 2000 of
  // height cannot widen the bounds.
  content->color.a = 0;
  content->size = {400, 2000};
  view->content = content;
  auto* inside = Add<Image>("Inside", content);
  // Anchor and pivot at the top centre make the offsets below count down from the top of the
  // content.
  inside->anchor = inside->pivot = {0.5f, 0.0f};
  inside->offset = {0, 20};
  ASSERT_GT(Draw(), 0);
  const int one = ui.vertexCount();
  auto* below = Add<Image>("FarBelow", content);
  below->anchor = below->pivot = {0.5f, 0.0f};
  below->offset = {0, 1500};
  EXPECT_EQ(Draw(), one) << "an item far outside the view is not drawn at all";
  // Scrolled by 1450, the item at 1500 lies 50 to 150 below the top of a view 200 high, while the
  // one at 20 has moved out above it and must leave no vertices.
  view->SetScrollPosition({0, 1450});
  Draw();
  ExpectInside(VertexBounds(), layout.RectOf(*view), 0.01f);
}

}  // namespace
}  // namespace kf
