/*
 * Turns pointer events into actions on widgets. Down stores a Grab holding the control and a copy
 * of its placement, and Move and Up measure against that copy, so a control that shifts under the
 * finger does not change what the drag means. An id sits in pointers_ or in viewDrags_, not in
 * both. Values follow the finger during Down and Move, while clicks are decided in Up, which hands
 * drop-downs to PickOption. Text focus outlives the touch and is kept apart in focused_.
 */
#include "engine/ui/UIPointer.h"

#include <algorithm>

#include "engine/input/Input.h"

namespace kf {
namespace {
// The point goes back to layout space first, so x runs along the track of a turned slider too.
// With x = 150 on a track starting at 100 and 200 wide, t is 0.25, and a range of 10 to 30 gives
// 15.
float SliderValueAt(const Slider& s, const PlacedWidget& placed, glm::vec2 point) {
  const ScreenRect& r = placed.rect;
  const float x = placed.ToLayout(point).x;
  const float t = r.w > 0 ? std::clamp((x - r.x) / r.w, 0.0f, 1.0f) : 0.0f;
  return s.minValue + t * (s.maxValue - s.minValue);
}

// The unit is half the shorter side, at least 1 to rule out a division by zero. The result is not
// limited here: 90 to the right on a stick 100 wide gives 1.8. Its y grows downwards.
glm::vec2 JoystickOffset(const PlacedWidget& placed, glm::vec2 point) {
  const ScreenRect& r = placed.rect;
  const float radius = std::max(1.0f, std::min(r.w, r.h) * 0.5f);
  return (placed.ToLayout(point) - r.center()) / radius;
}

/// Controls that act on a tap pass a drag on to the scroll view they are in; the others
/// (sliders, sticks, hold buttons) keep the finger for themselves.
bool PassesDragsOn(const Widget& control) {
  return dynamic_cast<const Button*>(&control) || dynamic_cast<const Toggle*>(&control) ||
         dynamic_cast<const Dropdown*>(&control) || dynamic_cast<const ScrollView*>(&control);
}

void CallEndEdit(InputField& field) {
  auto handlers = field.onEndEdit;  // a handler may change the list
  for (auto& h : handlers)
    if (h) h(field.text);
}
}  // namespace

bool UIPointer::OnOpenView(glm::vec2 point, const UILayout& layout) {
  // A touch on a pop-up's dim also makes HitTest return nullptr, so without this test it would
  // drag the view behind the pop-up.
  for (const PlacedWidget& placed : layout.widgets())
    if (placed.modal) return false;
  return layout.HitTest(point) == nullptr;
}

Widget* UIPointer::Down(long long pointer, glm::vec2 point, const UILayout& layout) {
  if (pointers_.count(pointer) || viewDrags_.count(pointer)) Up(pointer, point, layout);  // a lost lift: let go first
  // The rows of an open list are not placed widgets, so HitTest cannot find them and they are
  // tested first. A touch on the box itself leaves option at -1.
  if (Dropdown* open = openDropdown()) {
    Grab grab{open, layout.PlacementOf(*open)};
    auto rows = UILayout::DropdownOptionRects(grab.placed.bounds, open->options.size(), layout.screenHeight());
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i].Contains(point)) grab.option = static_cast<int>(i);
    if (grab.option < 0 && !grab.placed.Contains(point)) {
      open_.reset();  // a touch beside the open list only closes it
      return nullptr;
    }
    pointers_[pointer] = grab;
    return open;
  }
  Widget* hit = layout.HitTest(point);
  Widget* control = UILayout::ControlFor(hit);
  // Editing ends before the new control acts, so the handlers of onEndEdit have run by the time a
  // button or slider reacts. Touching the focused field again keeps the edit going.
  if (InputField* field = focusedField(); field && field != control) Submit();
  if (!control && OnOpenView(point, layout)) viewDrags_[pointer] = point;
  if (!control || !UILayout::IsInteractable(*control)) return nullptr;

  Grab grab{control, layout.PlacementOf(*control)};
  grab.from = point;
  if (PassesDragsOn(*control)) grab.scroller = UILayout::ScrollViewFor(hit);
  if (auto* hold = dynamic_cast<HoldButton*>(control)) hold->Press();
  if (auto* button = dynamic_cast<Button*>(control)) button->SetHeld(true);
  if (auto* slider = dynamic_cast<Slider*>(control)) slider->SetValue(SliderValueAt(*slider, grab.placed, point));
  if (auto* stick = dynamic_cast<Joystick*>(control)) stick->Drag(JoystickOffset(grab.placed, point));
  if (auto* field = dynamic_cast<InputField*>(control)) Focus(field);
  pointers_[pointer] = grab;
  return control;
}

void UIPointer::Move(long long pointer, glm::vec2 point, const UILayout& layout) {
  if (auto drag = viewDrags_.find(pointer); drag != viewDrags_.end()) {
    // Both axes are divided by the height, so a drag keeps its proportions: 108 pixels on a screen
    // 1080 high count as 0.1.
    if (layout.screenHeight() > 0) Input::AddViewDrag((point - drag->second) / layout.screenHeight());
    drag->second = point;
    return;
  }
  auto it = pointers_.find(pointer);
  if (it == pointers_.end()) return;
  Grab& grab = it->second;
  Widget* control = grab.control.get();
  if (!control) {
    pointers_.erase(it);
    return;
  }
  if (DragScrolls(grab, point, layout)) {
    if (auto* button = dynamic_cast<Button*>(control)) button->SetHeld(false);  // the list has the finger now
    return;
  }
  // The earlier state limits Release to the move that leaves the control. Sliding back on does not
  // press a hold button again, whereas a plain button is shown held again.
  const bool wasInside = grab.inside;
  grab.inside = grab.placed.Contains(point);
  // Sliding off a hold-to-act control lets go of it, as lifting the finger would.
  if (auto* hold = dynamic_cast<HoldButton*>(control); hold && wasInside && !grab.inside) hold->Release();
  if (auto* button = dynamic_cast<Button*>(control)) button->SetHeld(grab.inside);
  if (auto* slider = dynamic_cast<Slider*>(control)) slider->SetValue(SliderValueAt(*slider, grab.placed, point));
  if (auto* stick = dynamic_cast<Joystick*>(control)) stick->Drag(JoystickOffset(grab.placed, point));
}

bool UIPointer::DragScrolls(Grab& grab, glm::vec2 point, const UILayout& layout) {
  ScrollView* view = grab.scroller.get();
  if (!view) return false;
  if (!grab.scrolling) {
    // The threshold is in reference pixels: 10 at a scale of 2 means the finger must travel more
    // than 20 screen pixels.
    if (glm::length(point - grab.from) <= view->dragThreshold * layout.scale()) return false;
    // From here on the finger moves the list; what it began on is no longer pressed.
    grab.scrolling = true;
    grab.control = view;
    grab.placed = layout.PlacementOf(*view);
    grab.inside = false;
    grab.scrollFrom = view->scrollPosition();
  }
  // The whole distance from the start is applied to scrollFrom on each move, so rounding does not
  // add up. On an unturned view at scale 2, a drag 40 pixels up raises the scroll position by 20.
  const glm::vec2 moved = (grab.placed.ToLayout(point) - grab.placed.ToLayout(grab.from)) / layout.scale();
  const glm::vec2 along{view->horizontal ? moved.x : 0.0f, view->vertical ? moved.y : 0.0f};
  view->SetScrollPosition(grab.scrollFrom - along);
  return true;
}

bool UIPointer::Wheel(glm::vec2 point, glm::vec2 notches, const UILayout& layout) {
  ScrollView* view = UILayout::ScrollViewFor(layout.HitTest(point));
  if (!view) return false;
  glm::vec2 delta{notches.x, -notches.y};
  if (!view->vertical && delta.x == 0.0f) delta = {delta.y, 0.0f};  // a sideways list takes the plain wheel
  const glm::vec2 before = view->scrollPosition();
  view->ScrollBy(delta * view->wheelStep);
  return view->scrollPosition() != before;
}

bool UIPointer::Up(long long pointer, glm::vec2 point, const UILayout& layout) {
  if (viewDrags_.erase(pointer)) return false;
  auto it = pointers_.find(pointer);
  if (it == pointers_.end()) return false;
  // The grab is copied and erased before anything is clicked, so whatever the click sets off finds
  // pointers_ already without it.
  const Grab grab = it->second;
  pointers_.erase(it);
  Widget* control = grab.control.get();
  if (auto* button = dynamic_cast<Button*>(control)) button->SetHeld(false);
  if (!control || !control->isActiveAndEnabled() || grab.scrolling) return false;
  const bool inside = grab.placed.Contains(point);

  if (auto* hold = dynamic_cast<HoldButton*>(control)) hold->Release();
  if (auto* stick = dynamic_cast<Joystick*>(control)) stick->Release();
  // A row lies outside the box, so `inside` says nothing about it; PickOption tests the row
  // itself.
  if (!inside && grab.option < 0) return false;
  if (auto* button = dynamic_cast<Button*>(control)) return button->Click();
  if (auto* toggle = dynamic_cast<Toggle*>(control)) {
    if (!toggle->interactable) return false;
    toggle->SetIsOn(!toggle->isOn());
    return true;
  }
  if (dynamic_cast<Dropdown*>(control)) return PickOption(grab, point, layout);
  return false;
}

bool UIPointer::PickOption(const Grab& grab, glm::vec2 point, const UILayout& layout) {
  auto* dropdown = static_cast<Dropdown*>(grab.control.get());
  if (grab.option < 0) {  // the closed box: open or close the list
    if (open_.get() == dropdown) open_.reset();
    else if (dropdown->interactable && !dropdown->options.empty()) open_ = dropdown;
    return true;
  }
  auto rows = UILayout::DropdownOptionRects(grab.placed.bounds, dropdown->options.size(), layout.screenHeight());
  // The list closes before the row is checked, so lifting beside the row closes it without
  // choosing. The index is checked as well because the options may have become fewer since Down.
  open_.reset();
  if (static_cast<size_t>(grab.option) >= rows.size() || !rows[grab.option].Contains(point)) return false;
  dropdown->SetValue(grab.option);
  return true;
}

void UIPointer::CancelAll() {
  for (auto& [id, grab] : pointers_) {
    Widget* control = grab.control.get();
    if (auto* hold = dynamic_cast<HoldButton*>(control)) hold->Release();
    if (auto* button = dynamic_cast<Button*>(control)) button->SetHeld(false);
    if (auto* stick = dynamic_cast<Joystick*>(control)) stick->Release();
  }
  pointers_.clear();
  viewDrags_.clear();
  open_.reset();
}

bool UIPointer::IsPressed(const Widget& w) const {
  for (const auto& [id, grab] : pointers_)
    if (grab.control.get() == &w && grab.inside && grab.option < 0) return true;
  return false;
}

// Focus counts while focused_, the field's own flag and its active state agree; a field hidden
// during editing therefore gets no more text.
InputField* UIPointer::focusedField() const {
  InputField* field = focused_.get();
  return field && field->focused && field->isActiveAndEnabled() ? field : nullptr;
}

void UIPointer::Focus(InputField* field) {
  if (InputField* old = focused_.get(); old && old != field) old->focused = false;
  focused_ = field;
  if (field) field->focused = true;
}

void UIPointer::TypeText(const std::string& utf8) {
  InputField* field = focusedField();
  if (field && field->interactable) field->Type(utf8);
}

void UIPointer::Backspace() {
  InputField* field = focusedField();
  if (!field || !field->interactable || field->text.empty()) return;
  std::string text = field->text;
  // UTF-8 continuation bytes have the top bits 10. For a final "é" (C3 A9), cut steps back from A9
  // to C3 and both bytes go.
  size_t cut = text.size() - 1;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // whole characters
  text.erase(cut);
  field->SetText(text);
}

void UIPointer::Submit() {
  InputField* field = focusedField();
  // The focus is dropped before the handlers run, so one that asks for the focused field finds
  // none.
  focused_.reset();
  if (!field) return;
  field->focused = false;
  CallEndEdit(*field);
}

}  // namespace kf
