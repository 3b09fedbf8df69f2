#pragma once
// Routes fingers and the mouse to widgets: each pointer takes the topmost control under it when it
// goes down and keeps it until it lifts. Buttons click on release inside, hold buttons act while
// held, sliders and joysticks follow the drag, fields take the text focus, drop-downs open a list.
// A drag that begins on a button, toggle or drop-down inside a scroll view scrolls the view once
// it passes the view's threshold, and then clicks nothing; the mouse wheel scrolls the view under it.
// A pointer that goes down on the open view (no widget under it, no pop-up up) drags the view:
// its moves are handed to Input::AddViewDrag.
#include <map>
#include <string>

#include <glm/glm.hpp>

#include "engine/scene/Object.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UILayout.h"

namespace kf {

class UIPointer {
 public:
  /// The mouse's pointer id; fingers use their own ids (any other value).
  static constexpr long long kMouse = -1;

  /// A pointer went down; returns the control it took (nullptr when none).
  Widget* Down(long long pointer, glm::vec2 point, const UILayout& layout);
  void Move(long long pointer, glm::vec2 point, const UILayout& layout);
  /// A pointer lifted; returns true when that completed a click (button, toggle, drop-down).
  bool Up(long long pointer, glm::vec2 point, const UILayout& layout);
  /// The mouse wheel turned over `point` (SDL's sense: y > 0 away from the player, x > 0 to the
  /// right): scrolls the scroll view under it. Returns whether one moved.
  bool Wheel(glm::vec2 point, glm::vec2 notches, const UILayout& layout);
  /// Lets go of everything without clicking (focus lost, window hidden).
  void CancelAll();

  /// Whether a pointer holds this control and is inside it (drawn pressed).
  bool IsPressed(const Widget& w) const;
  bool AnyPointerDown() const { return !pointers_.empty() || !viewDrags_.empty(); }
  /// The drop-down whose option list is open, if any.
  Dropdown* openDropdown() const { return open_.get(); }
  /// The input field with the text focus, if any.
  InputField* focusedField() const;

  /// Text typed on the keyboard goes to the focused field.
  void TypeText(const std::string& utf8);
  /// Removes the last character of the focused field.
  void Backspace();
  /// Ends editing of the focused field (enter) and drops the focus.
  void Submit();

 private:
  struct Grab {
    Ref<Widget> control;
    /// Where the control was placed when the pointer took it.
    PlacedWidget placed;
    bool inside = true;
    int option = -1;  // a row of the open drop-down list
    /// The scroll view a drag from here would move, and the drag once it does.
    Ref<ScrollView> scroller;
    glm::vec2 from{0.0f};
    glm::vec2 scrollFrom{0.0f};
    bool scrolling = false;
  };
  bool PickOption(const Grab& grab, glm::vec2 point, const UILayout& layout);
  /// Hands the drag to its scroll view once it is long enough; true while the view has it.
  static bool DragScrolls(Grab& grab, glm::vec2 point, const UILayout& layout);
  void Focus(InputField* field);
  /// Nothing of the UI lies under the point: no widget that takes touches, no pop-up's dim.
  static bool OnOpenView(glm::vec2 point, const UILayout& layout);

  std::map<long long, Grab> pointers_;
  std::map<long long, glm::vec2> viewDrags_;  // pointers dragging the view, at their last point
  Ref<Dropdown> open_;
  Ref<InputField> focused_;
};

}  // namespace kf
