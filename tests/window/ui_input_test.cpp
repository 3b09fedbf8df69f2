// Widget placement, hit testing and pointer routing: what a finger or the mouse reaches and what
// it does there, without a window.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engine/os/InputSdl.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UIPointer.h"

namespace kf {
namespace {

// Fixture for driving widgets by hand: a test builds canvases and widgets in the game world, has
// layout collect them, then feeds touches to pointer_ with that layout. Rectangles are as fresh as
// the last Layout() call, so a test that adds, moves or hides a widget has to collect again before
// it touches anything.
class UiInputTest : public test::GameTest {
 protected:
  // Offset runs from the parent's top-left corner to the widget's pivot. The tests rely on the
  // pivot being the widget's own top-left corner until they set another; with a pivot of {0.5,
  // 0.5} the same offset names its centre.
  template <class T>
  T* Add(Widget& parent, const std::string& name, glm::vec2 offset, glm::vec2 size) {
    return test::AddWidget<T>(world(), &parent.transform(), name, offset, size);
  }
  Canvas* MakeCanvas(const std::string& name, int order = 0) {
    auto* c = world().CreateObject(name)->AddComponent<Canvas>();
    c->sortingOrder = order;
    return c;
  }
  // The listener keeps the clicks pointer, so the counter must outlive every tap made on the
  // button.
  Button* MakeButton(Widget& parent, const std::string& name, glm::vec2 offset, int* clicks) {
    auto* b = Add<Button>(parent, name, offset, {200, 100});
    b->AddListener([clicks] { ++*clicks; });
    return b;
  }
  void Layout(float w = 1280, float h = 720) { layout.Collect(world(), w, h); }
  /// A tap: down and up at the same point.
  bool Tap(glm::vec2 p, long long pointer = UIPointer::kMouse) {
    Layout();
    pointer_.Down(pointer, p, layout);
    // Collected again so that the release is judged against the widgets as the press left them.
    Layout();
    return pointer_.Up(pointer, p, layout);
  }

  UILayout layout;
  // Remembers pressed fingers, the focused field and the open dropdown from one event to the next,
  // so the taps within a test build on each other.
  UIPointer pointer_;
};

// Top is created first yet listed last, because order -1 comes before order 5. Within a canvas the
// walk goes parent, children, then next sibling, which is why Child stands before Later. Canvases
// are listed themselves, and an inactive object is left out.
TEST_F(UiInputTest, PlacesCanvasesBySortingOrderAndTreesInHierarchyOrder) {
  Canvas* top = MakeCanvas("Top", 5);
  Canvas* back = MakeCanvas("Back", -1);
  auto* panel = Add<Panel>(*back, "Panel", {0, 0}, {400, 400});
  auto* child = Add<Image>(*panel, "Child", {10, 10}, {50, 50});
  auto* later = Add<Text>(*back, "Later", {0, 0}, {10, 10});
  auto* hidden = Add<Text>(*back, "Hidden", {0, 0}, {10, 10});
  hidden->gameObject().SetActive(false);
  Add<Panel>(*top, "TopPanel", {0, 0}, {10, 10});
  Layout();
  std::vector<std::string> order;
  for (const auto& p : layout.widgets()) order.push_back(p.widget->gameObject().name);
  EXPECT_EQ(order, (std::vector<std::string>{"Back", "Panel", "Child", "Later", "Top", "TopPanel"}));
  (void)child;
  (void)later;
}

TEST_F(UiInputTest, ButtonClicksOnReleaseInsideOnly) {
  Canvas* canvas = MakeCanvas("C");
  int clicks = 0;
  MakeButton(*canvas, "B", {100, 100}, &clicks);
  EXPECT_TRUE(Tap({150, 150}));
  EXPECT_EQ(clicks, 1);

  // Pressed, dragged off and released outside: no click (the player changed their mind).
  Layout();
  pointer_.Down(UIPointer::kMouse, {150, 150}, layout);
  pointer_.Move(UIPointer::kMouse, {600, 600}, layout);
  // Up reports whether the release acted on a control, so a press that was abandoned gives false
  // as well as no click.
  EXPECT_FALSE(pointer_.Up(UIPointer::kMouse, {600, 600}, layout));
  EXPECT_EQ(clicks, 1);

  EXPECT_FALSE(Tap({50, 50}));  // beside it
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiInputTest, GreyedOutButtonIsDeafAndLabelsPassTouchesToTheirButton) {
  Canvas* canvas = MakeCanvas("C");
  int clicks = 0;
  Button* b = MakeButton(*canvas, "B", {100, 100}, &clicks);
  auto* icon = Add<Image>(*b, "Icon", {0, 0}, {80, 80});  // takes raycasts, as images do by default
  EXPECT_TRUE(Tap({120, 120}));
  EXPECT_EQ(clicks, 1) << "a touch on the icon reaches the button";
  b->interactable = false;
  // The icon spans (100, 100) to (180, 180), so this touch lands on it too: the greyed-out button
  // must also refuse what its children pass up.
  EXPECT_FALSE(Tap({150, 150}));
  EXPECT_EQ(clicks, 1);
  (void)icon;
}

TEST_F(UiInputTest, TopmostTargetTakesTheTouchAndDimmedPopUpBlocksEverythingBelow) {
  Canvas* canvas = MakeCanvas("C");
  int under = 0, over = 0, inPopup = 0;
  MakeButton(*canvas, "Under", {100, 100}, &under);
  MakeButton(*canvas, "Over", {150, 150}, &over);  // overlaps the lower right of Under
  // Both buttons reach this point; Over was added later to the same canvas, so it lies on top and
  // Under must hear nothing.
  EXPECT_TRUE(Tap({200, 200}));
  EXPECT_EQ(over, 1);
  EXPECT_EQ(under, 0);

  // A blocking panel that is not a control swallows the touch.
  auto* cover = Add<Panel>(*canvas, "Cover", {90, 90}, {40, 40});
  // Cover spans 90 to 130 both ways and was added after Under, so it lies over this corner of the
  // button. A tap that ends on no control returns false.
  EXPECT_FALSE(Tap({110, 110}));
  EXPECT_EQ(under, 0);
  // With raycastTarget off the panel no longer counts as a hit, and the same point falls through
  // to Under.
  cover->raycastTarget = false;
  EXPECT_TRUE(Tap({110, 110}));
  EXPECT_EQ(under, 1);

  // A small dimmed pop-up in another place: everything behind is out of reach, its own button works.
  auto* popup = Add<Panel>(*canvas, "Popup", {800, 300}, {300, 300});
  popup->dimBackground = true;
  MakeButton(*popup, "Ok", {50, 50}, &inPopup);
  EXPECT_FALSE(Tap({110, 110}));
  // No widget lies here, and the dimmed pop-up does not turn the touch into a hit either. The
  // pop-up itself covers only (800, 300) to (1100, 600).
  EXPECT_FALSE(Tap({1200, 700}));
  EXPECT_EQ(under, 1);
  // Ok sits at (850, 350) on screen, 50 px into the pop-up, so this point is inside it.
  EXPECT_TRUE(Tap({900, 400}));
  EXPECT_EQ(inPopup, 1);

  // An inactive pop-up drops out of the next layout and its block on the rest goes with it,
  // without dimBackground being reset.
  popup->gameObject().SetActive(false);
  EXPECT_TRUE(Tap({110, 110}));
  EXPECT_EQ(under, 2);
}

TEST_F(UiInputTest, TurnedAndScaledWidgetsAreHitWhereTheyAreDrawn) {
  Canvas* canvas = MakeCanvas("C");
  // A 200 x 200 square centred on (400, 300), turned 45 degrees: a diamond reaching 141 px out.
  auto* turned = Add<Button>(*canvas, "Turned", {400, 300}, {200, 200});
  turned->pivot = {0.5f, 0.5f};
  turned->rotation = 45.0f;
  auto* corner = Add<Image>(*turned, "Corner", {0, 0}, {50, 50});  // the square's top-left corner
  // A 200 x 200 square centred on (900, 300), drawn half as big again.
  auto* scaled = Add<Button>(*canvas, "Scaled", {900, 300}, {200, 200});
  scaled->pivot = {0.5f, 0.5f};
  scaled->scale = {1.5f, 1.5f};
  Layout();
  struct Case {
    glm::vec2 point;
    Widget* hit;
    const char* where;
  };
  // A point is inside the diamond when its distances from (400, 300) along x and y add up to less
  // than 141.4. (310, 210) gives 90 + 90 = 180 and misses; (400, 435) gives 135 and hits. The
  // scaled square reaches 150 px from its centre, so its right edge is at x = 1050.
  const std::vector<Case> cases = {
      {{400, 300}, turned, "the centre"},
      {{310, 210}, nullptr, "inside the unturned square's corner, outside the diamond"},
      {{400, 435}, turned, "the diamond's bottom tip, below the unturned square"},
      {{530, 300}, turned, "the diamond's right tip"},
      // The corner child turns with its parent: its centre (-75, -75) from the pivot lands straight above it.
      {{400, 194}, corner, "the turned corner child"},
      {{1040, 300}, scaled, "inside the drawn scale, outside the unscaled square"},
      {{1060, 300}, nullptr, "beyond the drawn scale"},
  };
  // HitTest gives the topmost widget itself, here even the corner image; finding the control that
  // answers for it is a separate step, UILayout::ControlFor.
  for (const Case& c : cases) EXPECT_EQ(layout.HitTest(c.point), c.hit) << c.where;
  // RectOf gives the upright box around the turned square, so its width is the diagonal, 200 *
  // 1.414 = 282.8, and not the widget's own 200.
  EXPECT_NEAR(layout.RectOf(*turned).w, 200 * std::sqrt(2.0f), 0.01f) << "the rectangle around it as drawn";
  EXPECT_LT(glm::length(layout.RectOf(*turned).center() - glm::vec2(400, 300)), 0.01f);

  // A slider turned a quarter to the right runs downwards on screen.
  auto* slider = Add<Slider>(*canvas, "Upright", {640, 500}, {300, 40});
  slider->pivot = {0.5f, 0.5f};
  slider->rotation = 90.0f;
  Layout();
  // Turned about its centre, the 300 px track runs from y = 350 to y = 650. A touch at 575 is 225
  // px along it, and 225 / 300 = 0.75, so the point has to be turned back into the slider's own
  // space first.
  pointer_.Down(1, {640, 500 + 75}, layout);
  EXPECT_NEAR(slider->value(), 0.75f, 1e-4f);
  pointer_.Up(1, {640, 500 + 75}, layout);
}

// Both buttons fill the same rectangle. Back is created second, so creation order alone would
// favour it; the sorting order has to be compared first.
TEST_F(UiInputTest, HigherCanvasWinsOverLaterObjects) {
  Canvas* front = MakeCanvas("Front", 10);
  Canvas* back = MakeCanvas("Back", 0);
  int f = 0, b = 0;
  MakeButton(*front, "F", {100, 100}, &f);
  MakeButton(*back, "B", {100, 100}, &b);
  EXPECT_TRUE(Tap({150, 150}));
  EXPECT_EQ(f, 1);
  EXPECT_EQ(b, 0);
}

TEST_F(UiInputTest, HoldButtonsFollowEachFingerAndLetGoOnLeaveOrLift) {
  Canvas* canvas = MakeCanvas("C");
  auto* left = Add<HoldButton>(*canvas, "Left", {0, 500}, {200, 200});
  auto* right = Add<HoldButton>(*canvas, "Right", {1000, 500}, {200, 200});
  std::vector<bool> leftEvents;
  // Records every change told to listeners, so a repeated or missing notice shows up as well as a
  // wrong final state.
  left->onHold.push_back([&](bool down) { leftEvents.push_back(down); });
  Layout();
  pointer_.Down(1, {100, 600}, layout);
  pointer_.Down(2, {1100, 600}, layout);
  EXPECT_TRUE(left->held());
  EXPECT_TRUE(right->held()) << "two fingers hold two controls at once";

  pointer_.Up(2, {1100, 600}, layout);
  EXPECT_FALSE(right->held());
  EXPECT_TRUE(left->held()) << "lifting one finger leaves the other's control held";

  pointer_.Move(1, {100, 650}, layout);
  EXPECT_TRUE(left->held());
  pointer_.Move(1, {400, 600}, layout);  // slid off
  EXPECT_FALSE(left->held());
  pointer_.Move(1, {100, 600}, layout);  // back on: still released until a new press
  EXPECT_FALSE(left->held());
  pointer_.Up(1, {100, 600}, layout);
  // One press and one release are told. Sliding back on must not add a second true, nor the later
  // lift a second false.
  EXPECT_EQ(leftEvents, (std::vector<bool>{true, false}));

  pointer_.Down(3, {100, 600}, layout);
  // No Up follows for finger 3, so cancelling has to release the control by itself or it would
  // stay held.
  pointer_.CancelAll();  // focus lost
  EXPECT_FALSE(left->held());
}

TEST_F(UiInputTest, HeldControlLetsGoWhenItsObjectIsDestroyed) {
  Canvas* canvas = MakeCanvas("C");
  auto* hold = Add<HoldButton>(*canvas, "Hold", {0, 0}, {200, 200});
  Layout();
  pointer_.Down(7, {50, 50}, layout);
  world().Destroy(&hold->gameObject());
  // Gives the destruction a frame to take effect; the layout is then collected again so that it no
  // longer refers to the widget, while pointer_ still has finger 7 down on it.
  Frames(1);
  Layout();
  pointer_.Move(7, {60, 60}, layout);
  // The lift must not reach the destroyed button, yet it still has to clear the finger, or
  // AnyPointerDown would stay true.
  EXPECT_FALSE(pointer_.Up(7, {60, 60}, layout));
  EXPECT_FALSE(pointer_.AnyPointerDown());
}

TEST_F(UiInputTest, SliderToggleAndDropdownTakeTheirValuesFromTouches) {
  Canvas* canvas = MakeCanvas("C");
  auto* slider = Add<Slider>(*canvas, "Volume", {100, 100}, {400, 40});
  slider->minValue = 0;
  slider->maxValue = 10;
  Layout();
  pointer_.Down(1, {200, 120}, layout);
  // The track runs from x = 100 to x = 500, so x = 200 is a quarter of the way and gives 2.5 on
  // the range 0 to 10.
  EXPECT_NEAR(slider->value(), 2.5f, 1e-4f);
  // The finger has left the slider's rectangle but still drives it, because a press keeps its
  // control; the value is clamped to maxValue.
  pointer_.Move(1, {900, 120}, layout);  // dragged past the end
  EXPECT_FLOAT_EQ(slider->value(), 10.0f);
  pointer_.Up(1, {900, 120}, layout);

  auto* toggle = Add<Toggle>(*canvas, "Vibration", {100, 200}, {200, 60});
  EXPECT_TRUE(Tap({150, 230}));
  EXPECT_TRUE(toggle->isOn());
  EXPECT_TRUE(Tap({150, 230}));
  EXPECT_FALSE(toggle->isOn());

  auto* dropdown = Add<Dropdown>(*canvas, "Lang", {600, 100}, {300, 60});
  dropdown->options = {"English", "Deutsch", "Francais"};
  int changed = -1;
  dropdown->onValueChanged.push_back([&](int v) { changed = v; });
  int clicks = 0;
  MakeButton(*canvas, "Below", {600, 160}, &clicks);  // under the open list
  EXPECT_TRUE(Tap({700, 130}));
  EXPECT_EQ(pointer_.openDropdown(), dropdown);
  // The box is 60 px high and ends at y = 160, so the open rows start at 160, 220 and 280. The
  // touch at y = 310 falls in the third, which is option index 2.
  EXPECT_TRUE(Tap({700, 130 + 60 * 3}));  // third row: the list is on top of the button
  EXPECT_EQ(changed, 2);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(pointer_.openDropdown(), nullptr);

  EXPECT_TRUE(Tap({700, 130}));
  EXPECT_FALSE(Tap({100, 600}));  // beside the list: closes it, touches nothing else
  EXPECT_EQ(pointer_.openDropdown(), nullptr);
  // Closing the list from outside keeps the earlier choice.
  EXPECT_EQ(dropdown->value(), 2);
}

TEST_F(UiInputTest, DropdownListOpensUpwardsNearTheBottom) {
  // Three rows of 50 px under the box would run from 650 to 800, past the screen height of 720, so
  // the list goes above it: 600 - 150 = 450. With the box at y = 100 the rows end at 300 and stay
  // below.
  auto rows = UILayout::DropdownOptionRects({0, 600, 200, 50}, 3, 720);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_FLOAT_EQ(rows[0].y, 450);
  // The last row ends where the box begins, so an upward list keeps its options in top-to-bottom
  // order and leaves no gap.
  EXPECT_FLOAT_EQ(rows[2].y + rows[2].h, 600);
  rows = UILayout::DropdownOptionRects({0, 100, 200, 50}, 3, 720);
  EXPECT_FLOAT_EQ(rows[0].y, 150);
}

TEST_F(UiInputTest, FieldTakesFocusOnTouchTypesWholeCharactersAndEndsOnTouchElsewhere) {
  Canvas* canvas = MakeCanvas("C");
  auto* field = Add<InputField>(*canvas, "PlayerInputText", {100, 100}, {400, 80});
  field->characterLimit = 4;
  std::string ended;
  field->onEndEdit.push_back([&](const std::string& t) { ended = t; });
  pointer_.TypeText("x");
  EXPECT_EQ(field->text, "") << "no focus, no typing";
  Tap({200, 140});
  EXPECT_TRUE(field->focused);
  EXPECT_EQ(pointer_.focusedField(), field);
  // Three characters but four bytes in UTF-8. Counted in bytes, the limit of four would already be
  // reached and the following "a" refused.
  pointer_.TypeText("Zoë");
  pointer_.TypeText("ab");
  EXPECT_EQ(field->text, "Zoëa") << "cut at the limit of four characters";
  pointer_.Backspace();
  // The first backspace took the "a"; this one must take both bytes of "ë", as removing one would
  // leave broken UTF-8.
  pointer_.Backspace();
  EXPECT_EQ(field->text, "Zo") << "backspace removes a whole two-byte character";
  // Focus ends by touching empty space, and the listener is handed the finished text.
  Tap({900, 600});
  EXPECT_FALSE(field->focused);
  EXPECT_EQ(ended, "Zo");
  EXPECT_EQ(pointer_.focusedField(), nullptr);
}

TEST_F(UiInputTest, JoystickDragDrivesTheAxesAndCentresOnRelease) {
  Canvas* canvas = MakeCanvas("C");
  auto* stick = Add<Joystick>(*canvas, "Joystick", {100, 400}, {200, 200});  // centre (200, 500), radius 100
  Layout();
  pointer_.Down(4, {200, 500}, layout);  // the centre
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);
  pointer_.Move(4, {300, 500}, layout);  // right rim
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.0f);
  // The finger is 200 px from the centre, twice the radius, so the deflection is cut to length 1.
  // Screen y grows downwards, hence the sign is flipped for the axis.
  pointer_.Move(4, {200, 300}, layout);  // far above: clamped to the rim, screen up is axis up
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f);
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.0f, 1e-6f);
  EXPECT_NEAR(stick->value().y, 1.0f, 1e-6f);
  // 5 px of a 100 px radius is a deflection of 0.05, which the dead zone swallows.
  pointer_.Move(4, {205, 500}, layout);  // inside the dead zone
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);
  pointer_.Move(4, {200, 550}, layout);  // half way down
  // What lies beyond the dead zone is stretched back over 0 to 1, so the axis starts from zero at
  // its edge without a jump. With a dead zone of 0.2, half way down would give -(0.3 / 0.8) =
  // -0.375.
  EXPECT_NEAR(Input::GetAxis("Vertical"), -(0.5f - stick->deadZone) / (1.0f - stick->deadZone), 1e-5f);
  pointer_.Up(4, {200, 550}, layout);
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.0f);
  EXPECT_EQ(stick->value(), glm::vec2(0.0f));
}

// What a finger does is settled where it goes down: stick, view or panel. Each finger keeps that
// role while the others move.
TEST_F(UiInputTest, FingersOnTheOpenViewDragItWhileAnotherWorksTheJoystick) {
  Canvas* canvas = MakeCanvas("C");
  Add<Joystick>(*canvas, "Joystick", {100, 400}, {200, 200});
  Add<Panel>(*canvas, "Card", {800, 0}, {200, 200});
  Layout();
  pointer_.Down(1, {200, 500}, layout);  // the stick
  pointer_.Down(2, {600, 300}, layout);  // the open view
  pointer_.Down(3, {900, 100}, layout);  // a panel: not the view
  pointer_.Move(1, {300, 500}, layout);
  pointer_.Move(2, {672, 264}, layout);  // 72 px right, 36 px up on a 720 px screen
  // Finger 3 slides onto the open view, but it started on the card, so its 200 px must not appear
  // in the drag.
  pointer_.Move(3, {700, 300}, layout);
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);
  // Both directions are divided by the screen height: 72 / 720 = 0.1 and -36 / 720 = -0.05, with
  // up being negative here, unlike on the joystick axes.
  EXPECT_NEAR(Input::GetViewDrag().x, 0.1f, 1e-6f);
  EXPECT_NEAR(Input::GetViewDrag().y, -0.05f, 1e-6f);
  EXPECT_TRUE(pointer_.AnyPointerDown());
  Frames(1);
  EXPECT_EQ(Input::GetViewDrag(), glm::vec2(0.0f)) << "a drag is this frame's";
  // A finger dragging the view holds no control, so its lift reports false.
  EXPECT_FALSE(pointer_.Up(2, {672, 264}, layout));
  pointer_.Move(2, {900, 264}, layout);
  EXPECT_EQ(Input::GetViewDrag(), glm::vec2(0.0f)) << "lifted";

  // Under a dimmed pop-up the view takes no drag.
  auto* prompt = Add<Panel>(*MakeCanvas("Top", 1), "Prompt", {900, 500}, {200, 100});
  prompt->dimBackground = true;
  Layout();
  // The point is well outside the prompt; the dimming alone keeps the finger from taking hold of
  // the view.
  pointer_.Down(5, {600, 300}, layout);
  pointer_.Move(5, {700, 300}, layout);
  EXPECT_EQ(Input::GetViewDrag(), glm::vec2(0.0f));
}

TEST(InputSdlTest, KeyNamesAndStickDeadZone) {
  EXPECT_EQ(InputSdl::KeyName(SDLK_a), "a");
  EXPECT_EQ(InputSdl::KeyName(SDLK_ESCAPE), "escape");
  EXPECT_EQ(InputSdl::KeyName(SDLK_F3), "f3");
  EXPECT_EQ(InputSdl::KeyName(SDLK_LEFT), "left");
  EXPECT_EQ(InputSdl::KeyName(SDLK_SPACE), "space");
  EXPECT_FLOAT_EQ(InputSdl::ApplyDeadZone(0.1f, 0.2f), 0.0f);
  EXPECT_FLOAT_EQ(InputSdl::ApplyDeadZone(-0.2f, 0.2f), 0.0f);
  // The rest of the range is rescaled: (0.6 - 0.2) / (1 - 0.2) = 0.5. The sign is kept, full
  // deflection stays at 1, and a value exactly on the edge still counts as zero.
  EXPECT_FLOAT_EQ(InputSdl::ApplyDeadZone(0.6f, 0.2f), 0.5f);
  EXPECT_FLOAT_EQ(InputSdl::ApplyDeadZone(-1.0f, 0.2f), -1.0f);
}

TEST_F(UiInputTest, KeyEventsReachInputAndEscapeIsTheBackKey) {
  InputSdl input;
  // Zeroed and filled in by hand, then passed straight to HandleEvent, so the test needs neither a
  // window nor SDL's event queue.
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_w;
  EXPECT_TRUE(input.HandleEvent(e));
  EXPECT_TRUE(Input::GetKey("w"));
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f);
  e.key.keysym.sym = SDLK_ESCAPE;
  input.HandleEvent(e);
  EXPECT_TRUE(Input::BackPressed());
  // No key-up was sent for either key, so both are still held at this point and only this call can
  // let them go.
  input.ReleaseAll();  // focus lost: nothing stays held
  EXPECT_FALSE(Input::GetKey("w"));
  EXPECT_FALSE(Input::GetKey("escape"));
}

/// A 600 x 400 view at (100, 100) onto a grid of 36 buttons in rows of three, 180 px cells 10 px
/// apart: row r lies at y = 110 + 190 r before scrolling, columns at x = 120, 310 and 500.
class UiScrollTest : public UiInputTest {
 protected:
  UiScrollTest() {
    Canvas* canvas = MakeCanvas("C");
    // Lies just under the view, which ends at y = 500, and is added before it. An unclipped item
    // hanging over the edge would therefore be on top and take its touches.
    below = MakeButton(*canvas, "Below", {100, 520}, &belowClicks);
    below->size = {600, 100};
    view = Add<ScrollView>(*canvas, "Catalogue", {100, 100}, {600, 400});
    // The height of 10 is a placeholder: the grid sets the real one during layout, and until then
    // the view cannot know how far it may scroll.
    auto* content = Add<Panel>(*view, "Content", {0, 0}, {600, 10});
    content->color.a = 0.0f;
    view->content = content;
    auto* grid = content->gameObject().AddComponent<GridLayout>();
    grid->cellSize = {180, 180};
    grid->spacing = {10, 10};
    grid->padding = 10;
    grid->columns = 3;
    clicks.assign(36, 0);
    for (int i = 0; i < 36; ++i) {
      items.push_back(world().CreateObject("Item" + std::to_string(i), &content->transform())->AddComponent<Button>());
      items.back()->size = {180, 180};
      // The index is captured by value, so each button counts in its own slot; clicks is sized
      // beforehand.
      items.back()->AddListener([this, i] { ++clicks[i]; });
    }
  }
  // Screen position of item i when the view is scrolled down by scroll px. Item 4 is column 1, row
  // 1, so (400, 390); item 6 at scroll 200 is row 2, so y = 200 + 380 - 200 = 380.
  static glm::vec2 ItemCentre(int i, float scroll = 0) {
    return {210.0f + 190.0f * static_cast<float>(i % 3), 200.0f + 190.0f * static_cast<float>(i / 3) - scroll};
  }

  ScrollView* view = nullptr;
  Button* below = nullptr;
  std::vector<Button*> items;
  std::vector<int> clicks;
  int belowClicks = 0;
};

TEST_F(UiScrollTest, GridSizesTheContentAndClippedItemsRefuseTouches) {
  Layout();
  // 36 items in rows of three make 12 rows: 20 px of padding, 2160 px of cells and 110 px of gaps,
  // 2290 in all. Less the 400 px the view shows, 1890 px are left to scroll.
  EXPECT_FLOAT_EQ(view->content->size.y, 20 + 12 * 180 + 11 * 10);
  EXPECT_EQ(view->maxScrollPosition(), glm::vec2(0, 2290 - 400));
  EXPECT_TRUE(Tap(ItemCentre(4)));
  EXPECT_EQ(clicks[4], 1);
  // Item 6 starts at y = 490; the part of it below the view, over the button there, is cut away.
  EXPECT_TRUE(Tap({210, 560}));
  EXPECT_EQ(belowClicks, 1);
  EXPECT_EQ(clicks[6], 0);
  // Item 30 is in row 10, centred at y = 2100. It is still laid out there, but the view's clipping
  // must keep it from being hit.
  EXPECT_EQ(UILayout::ControlFor(layout.HitTest(ItemCentre(30))), nullptr) << "far below the view";
  // An inactive item leaves no hole: the next one takes its cell.
  items[0]->gameObject().SetActive(false);
  EXPECT_TRUE(Tap(ItemCentre(0)));
  // Item 1 has moved into the first cell, so a tap where item 0 used to be counts for it.
  EXPECT_EQ(clicks[1], 1);
}

TEST_F(UiScrollTest, DragScrollsWithTheFingerAndClicksNothing) {
  Layout();
  pointer_.Down(1, ItemCentre(3), layout);
  pointer_.Move(1, ItemCentre(3) + glm::vec2(0, -5), layout);
  EXPECT_TRUE(pointer_.IsPressed(*items[3])) << "a small wobble is still a press";
  // The move is long enough to become a scroll, which takes the press away from the item, so
  // lifting the finger clicks nothing. The distance counts from where the finger went down, 200 px
  // in all, the small wobble included.
  pointer_.Move(1, ItemCentre(3) + glm::vec2(40, -200), layout);  // up: the content follows
  EXPECT_EQ(view->scrollPosition(), glm::vec2(0, 200)) << "vertical only, by the finger's distance";
  EXPECT_FALSE(pointer_.IsPressed(*items[3]));
  EXPECT_FALSE(pointer_.Up(1, ItemCentre(3) + glm::vec2(40, -200), layout));
  EXPECT_EQ(clicks[3], 0);

  EXPECT_TRUE(Tap(ItemCentre(6, 200))) << "item 6 was scrolled into view";
  EXPECT_EQ(clicks[6], 1);

  // A drag on the gap between cells moves the list too; past the end it stops there.
  Layout();
  // The first column ends at x = 300 and the second starts at 310, so no button lies under this
  // finger.
  pointer_.Down(2, {305, 400}, layout);
  pointer_.Move(2, {305, -5000}, layout);
  pointer_.Up(2, {305, -5000}, layout);
  EXPECT_EQ(view->scrollPosition(), view->maxScrollPosition());
  EXPECT_TRUE(Tap(ItemCentre(35, view->scrollPosition().y)));
  EXPECT_EQ(clicks[35], 1);
}

TEST_F(UiScrollTest, WheelScrollsTheViewUnderThePointerWithinItsEnds) {
  Layout();
  // A positive wheel y scrolls towards the top. Wheel reports whether the view moved, so at its
  // end it returns false.
  EXPECT_FALSE(pointer_.Wheel({300, 300}, {0, 1}, layout)) << "already at the top";
  EXPECT_TRUE(pointer_.Wheel({300, 300}, {0, -1}, layout));
  EXPECT_EQ(view->scrollPosition(), glm::vec2(0, view->wheelStep));
  EXPECT_FALSE(pointer_.Wheel({900, 300}, {0, -1}, layout)) << "not over the view";
  pointer_.Wheel({300, 300}, {0, -100}, layout);
  EXPECT_EQ(view->scrollPosition(), view->maxScrollPosition());

  // Fewer items: the position comes back within the shorter content at the next layout.
  for (int i = 12; i < 36; ++i) items[i]->gameObject().SetActive(false);
  Layout();
  // 12 items make four rows: 20 + 720 + 30 = 770 px of content, less the view's 400, leaves 370.
  // The old position of 1890 would show nothing but empty space.
  EXPECT_EQ(view->scrollPosition(), glm::vec2(0, 20 + 4 * 180 + 3 * 10 - 400));
}

TEST_F(UiScrollTest, PositionSetBeforeTheFirstLayoutIsKept) {
  // Built and scrolled at once, before the grid has sized the content: a screen opening on the
  // kite the player last chose.
  view->SetScrollPosition({0, 190 * 4});
  EXPECT_TRUE(Tap(ItemCentre(12, 190 * 4)));
  EXPECT_EQ(clicks[12], 1);
  view->SetScrollPosition({0, 1e6f});
  EXPECT_EQ(view->scrollPosition(), view->maxScrollPosition()) << "once laid out, clamped at once";
}

TEST_F(UiInputTest, ToggleGroupKeepsOneChoice) {
  Canvas* canvas = MakeCanvas("C");
  auto* group = canvas->gameObject().AddComponent<ToggleGroup>();
  std::vector<Toggle*> tabs;
  std::vector<std::string> heard;
  for (int i = 0; i < 3; ++i) {
    const glm::vec2 at{100.0f + 250.0f * static_cast<float>(i), 100};
    tabs.push_back(Add<Toggle>(*canvas, "Tab" + std::to_string(i), at, {200, 60}));
    tabs.back()->SetGroup(group);
    // Listeners note the toggle's index and its new state, so the order of notices across the
    // group can be checked.
    tabs.back()->onValueChanged.push_back(
        [&heard, i](bool on) { heard.push_back(std::to_string(i) + (on ? "+" : "-")); });
  }
  const auto tap = [&](int i) { return Tap({150.0f + 250.0f * static_cast<float>(i), 130}); };
  tap(0);
  tap(1);
  EXPECT_EQ(group->activeToggle(), tabs[1]);
  EXPECT_FALSE(tabs[0]->isOn());
  // The old choice is told it is off before the new one is told it is on.
  EXPECT_EQ(heard, (std::vector<std::string>{"0+", "0-", "1+"}));
  tap(1);
  EXPECT_TRUE(tabs[1]->isOn()) << "tapping the chosen tab keeps it chosen";
  group->allowSwitchOff = true;
  tap(1);
  EXPECT_EQ(group->activeToggle(), nullptr);

  // Chosen without telling listeners, yet the group must still switch it off when another toggle
  // comes on.
  tabs[2]->SetIsOnWithoutNotify(true);
  tabs[0]->SetIsOn(true);
  EXPECT_FALSE(tabs[2]->isOn());
  group->SetAllTogglesOff();
  EXPECT_EQ(group->activeToggle(), nullptr);

  // A toggle that joins while on takes the choice; a destroyed one leaves the group.
  tabs[1]->SetIsOn(true);
  auto* late = Add<Toggle>(*canvas, "Late", {100, 300}, {200, 60});
  // Turned on before it joins, so SetGroup itself has to settle which of two toggles that are on
  // stays chosen.
  late->SetIsOnWithoutNotify(true);
  late->SetGroup(group);
  EXPECT_FALSE(tabs[1]->isOn());
  world().Destroy(&late->gameObject());
  Frames(1);
  EXPECT_EQ(group->toggles().size(), 3u);
  // The choice went with the destroyed toggle; the one it had replaced does not come back on.
  EXPECT_EQ(group->activeToggle(), nullptr);
}

// One input and the text of the runs it should split into. The second-run fields are compared only
// if there is more than one run, so their values in single-run cases are fillers.
struct RichCase {
  const char* text;
  std::vector<std::string> runs;
  bool secondBold;
  float secondSize;
};

// A tag counts only if it is known and well formed. A stray closing tag, a colour that is not hex
// or a size of zero stays in the text as written, together with the closing tag of a refused
// opening one.
TEST(RichTextTest, SplitsKnownTagsAndKeepsTheRestAsText) {
  const glm::vec4 base{0, 0, 0, 1};
  const std::vector<RichCase> cases = {
      {"plain", {"plain"}, false, 0},
      {"a <b>bold</b> word", {"a ", "bold", " word"}, true, 20},
      {"<size=40>big</size>!", {"big", "!"}, false, 20},
      {"x <color=#ff0000>red</color>", {"x ", "red"}, false, 20},
      {"1 < 2 and <wave>", {"1 < 2 and <wave>"}, false, 0},
      {"</b>stray", {"</b>stray"}, false, 0},
      {"<color=#zz0000>bad</color>", {"<color=#zz0000>bad</color>"}, false, 0},
      {"<size=0>zero</size>", {"<size=0>zero</size>"}, false, 0},
  };
  for (const RichCase& c : cases) {
    auto runs = ParseRichText(c.text, base, 20, false);
    std::vector<std::string> texts;
    for (const auto& r : runs) texts.push_back(r.text);
    EXPECT_EQ(texts, c.runs) << c.text;
    if (runs.size() > 1) {
      EXPECT_EQ(runs[1].bold, c.secondBold) << c.text;
      EXPECT_FLOAT_EQ(runs[1].size, c.secondSize) << c.text;
    }
  }
  auto colored = ParseRichText("<color=#00ff0080>g</color>", base, 20, false);
  ASSERT_EQ(colored.size(), 1u);
  EXPECT_NEAR(colored[0].color.g, 1.0f, 1e-6f);
  // The last two of eight hex digits are the alpha: 80 is 128, and 128 / 255 is about 0.5.
  EXPECT_NEAR(colored[0].color.a, 128.0f / 255.0f, 1e-6f);
  auto sized = ParseRichText("<size=40>big</size>", base, 20, false);
  EXPECT_FLOAT_EQ(sized[0].size, 40);
  // The inner closing tag ends only the inner bold, so "y" is still bold. Neighbours of the same
  // style join into one run, which gives "xy" and "z" and not three runs.
  auto nested = ParseRichText("<b><b>x</b>y</b>z", base, 20, false);
  ASSERT_EQ(nested.size(), 2u);
  EXPECT_EQ(nested[0].text, "xy");
  EXPECT_TRUE(nested[0].bold);
  EXPECT_FALSE(nested[1].bold);
}

}  // namespace
}  // namespace kf
