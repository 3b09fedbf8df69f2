// The widget drawing builds its draw lists without a window: every kind of widget leaves
// vertices, hidden ones leave none, and fills grow with their amount.
#include <gtest/gtest.h>

#include <functional>

#include "TestSupport.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UIPointer.h"
#include "engine/ui/UIRenderer.h"

namespace kf {
namespace {

class UiDrawTest : public test::GameTest {
 protected:
  UiDrawTest() {
    ui.Init(false);
    canvas = world().CreateObject("Canvas")->AddComponent<Canvas>();
  }
  template <class T>
  T* Add(const std::string& name, Widget* parent = nullptr) {
    auto* w = world().CreateObject(name, &(parent ? parent : canvas)->transform())->AddComponent<T>();
    w->size = {200, 100};
    return w;
  }
  /// Vertices of one frame of the current widgets.
  int Draw() {
    layout.Collect(world(), 1280, 720);
    ui.BeginFrame(1280, 720, 1.0f, 1.0f / 60.0f);
    ui.DrawWidgets(layout, pointer);
    ui.EndFrame();
    return ui.vertexCount();
  }

  UIRenderer ui;
  UILayout layout;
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
  for (const auto& [kind, add] : kinds) {
    add();
    const int now = Draw();
    EXPECT_GT(now, before) << kind;
    before = now;
  }
}

TEST_F(UiDrawTest, TransparentWidgetHidesOnlyItselfAndInactiveOnesNothingAtAll) {
  auto* panel = Add<Panel>("Clear");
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
  full->stretchX = full->stretchY = true;
  full->cornerRadius = 0;
  full->color = {0.2f, 0.4f, 0.6f, 1.0f};
  EXPECT_EQ(Draw(), 0) << "neither the covered button nor the backdrop itself is drawn";
  ASSERT_EQ(layout.backdropIndex(), 2);
  EXPECT_EQ(layout.backdropColor(), full->color);
  Add<Text>("Front", full)->text = "Shown";
  const int front = Draw();
  EXPECT_GT(front, 0);

  full->color.a = 0.9f;  // see-through: what is behind shows, nothing is a backdrop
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
    if (method == FillMethod::Radial) {
      image->fillAmount = 0.9f;  // past three corners: more rim points
      EXPECT_GT(Draw(), some);
    }
    world().Destroy(&image->gameObject());
    Frames(1);
  }
}

}  // namespace
}  // namespace kf
