#pragma once
// Routes fingers and the mouse to widgets: each pointer takes the topmost control under it when it
// goes down and keeps it until it lifts. Buttons click on release inside, hold buttons act while
// held, sliders and joysticks follow the drag, fields take the text focus, drop-downs open a list.
// A pointer that goes down on the open view (no widget under it, no pop-up up) drags the view:
// its moves are handed to Input::AddViewDrag.
#include <map>
#include <string>

#include <glm/glm.hpp>

#include "engine/ui/Joystick.h"
#include "engine/scene/Object.h"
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
    ScreenRect rect;
    bool inside = true;
    int option = -1;  // a row of the open drop-down list
  };
  bool PickOption(const Grab& grab, glm::vec2 point, const UILayout& layout);
  void Focus(InputField* field);
  static bool Interactable(const Widget& w);
  /// Nothing of the UI lies under the point: no widget that takes touches, no pop-up's dim.
  static bool OnOpenView(glm::vec2 point, const UILayout& layout);

  std::map<long long, Grab> pointers_;
  std::map<long long, glm::vec2> viewDrags_;  // pointers dragging the view, at their last point
  Ref<Dropdown> open_;
  Ref<InputField> focused_;
};

}  // namespace kf
