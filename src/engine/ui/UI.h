#pragma once
// User-interface widgets as scene objects. A widget's rectangle is laid out in reference pixels
// (1280 x 720) inside its parent widget's rectangle (or the screen) and scaled to the window.
// The window draws them with Dear ImGui; headless runs use the same objects without drawing.
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace kf {

/// A screen rectangle in pixels, origin at the top-left corner.
struct ScreenRect {
  float x = 0, y = 0, w = 0, h = 0;
  bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
  glm::vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
};

/// Base of every widget: where it sits and how it scales.
class Widget : public Component {
 public:
  static constexpr float kReferenceWidth = 1280.0f;
  static constexpr float kReferenceHeight = 720.0f;

  /// Anchor point in the parent rectangle, (0,0) top-left to (1,1) bottom-right.
  glm::vec2 anchor{0.5f, 0.5f};
  /// Which point of this widget sits on the anchor, same convention.
  glm::vec2 pivot{0.5f, 0.5f};
  /// Offset from the anchor in reference pixels (+y down).
  glm::vec2 offset{0.0f, 0.0f};
  /// Size in reference pixels; ignored along an axis that stretches.
  glm::vec2 size{100.0f, 100.0f};
  /// Fill the parent rectangle along x / y, less `margin` reference pixels at each side.
  bool stretchX = false, stretchY = false;
  float margin = 0.0f;
  /// Tint; alpha 0 hides the widget's own drawing but not its children.
  glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
  /// Takes clicks and touches (blocks what lies below it).
  bool raycastTarget = true;
  /// Turn about the pivot in degrees, clockwise on screen. Children turn with it, and a touch
  /// lands where it is drawn.
  float rotation = 0.0f;
  /// Scale about the pivot; children scale with it.
  glm::vec2 scale{1.0f, 1.0f};
  /// Multiplies the alpha of this widget and of everything below it (a group fading out).
  float groupAlpha = 1.0f;

  /// Its rectangle inside a parent rectangle, before any turn or scale; `pixelsPerUnit` turns
  /// reference pixels into screen pixels.
  ScreenRect RectIn(const ScreenRect& parent, float pixelsPerUnit) const;
  /// Its pivot point inside that rectangle.
  glm::vec2 PivotPointIn(const ScreenRect& rect) const {
    return {rect.x + rect.w * pivot.x, rect.y + rect.h * pivot.y};
  }
  /// The rectangle on a screen of the given pixel size, before any turn or scale.
  ScreenRect ScreenRectOn(float screenWidth, float screenHeight) const;
  /// Uniform scale from reference pixels to screen pixels.
  static float ScaleFor(float screenWidth, float screenHeight);
};

/// A root of widgets; canvases with a higher sorting order draw on top.
class Canvas : public Widget {
 public:
  Canvas() { stretchX = stretchY = true; raycastTarget = false; }
  int sortingOrder = 0;
};

/// A plain rectangle, optionally dimming the whole screen behind it (a pop-up).
class Panel : public Widget {
 public:
  bool dimBackground = false;
  float cornerRadius = 18.0f;
};

enum class TextAlign { Left, Center, Right };

/// What a text too big for its rectangle does; either way it never spills out.
enum class TextFit {
  /// Shrinks down to the text's minimum size, then cuts what still does not fit with "…".
  Shrink,
  /// Keeps its size (shrunk only to the height of one line) and cuts with "…".
  Ellipsis,
};

class Text : public Widget {
 public:
  Text() { raycastTarget = false; color = {0.1f, 0.1f, 0.15f, 1.0f}; }
  std::string text;
  /// Height of a line in reference pixels.
  float fontSize = 32.0f;
  TextAlign align = TextAlign::Center;
  TextFit fit = TextFit::Shrink;
  /// The smallest size `TextFit::Shrink` goes down to, reference pixels.
  float minFontSize = 14.0f;
  /// Honour <b>, <color=#rrggbb> and <size=N> tags.
  bool richText = false;
  bool bold = false;
};

enum class FillMethod { None, Horizontal, Vertical, Radial };

class Image : public Widget {
 public:
  /// Name of a texture in the art kit ("coin", "gem", "kite12", ...); empty draws a plain rectangle.
  std::string sprite;
  FillMethod fillMethod = FillMethod::None;
  /// Part shown, 0 to 1 (horizontal from the left, vertical from the bottom, radial clockwise from the top).
  float fillAmount = 1.0f;
  float cornerRadius = 0.0f;
  bool preserveAspect = false;
  /// Above 0 the image is drawn as a round ring this many reference pixels wide, its empty part
  /// faint (a progress ring; with `FillMethod::Radial` it fills clockwise from the top).
  float ringWidth = 0.0f;
};

/// A button that acts on release inside it; greyed out and deaf while not interactable.
class Button : public Widget {
 public:
  std::string label;
  /// Art-kit icon drawn left of the label (or alone).
  std::string icon;
  float fontSize = 30.0f;
  float cornerRadius = 22.0f;
  bool interactable = true;
  std::vector<std::function<void()>> onClick;

  void AddListener(std::function<void()> handler) { onClick.push_back(std::move(handler)); }
  /// Runs the click handlers when interactable; returns whether it did.
  bool Click();
  /// A finger (or the mouse) is down on the button and inside it: what a component that acts
  /// while a button is held reads. Set by the pointer routing; let go when the button is hidden.
  bool held() const { return held_; }
  void SetHeld(bool held) { held_ = held && interactable; }
  void OnDisable() override { held_ = false; }

 private:
  bool held_ = false;
};

/// A hold-to-act control: reports true when pressed and false when released.
class HoldButton : public Widget {
 public:
  std::string label;
  std::string icon;
  bool interactable = true;
  std::vector<std::function<void(bool)>> onHold;
  bool held() const { return held_; }
  void Press();
  void Release();
  void OnDisable() override;

 private:
  bool held_ = false;
};

class Slider : public Widget {
 public:
  float minValue = 0.0f, maxValue = 1.0f;
  bool interactable = true;
  std::vector<std::function<void(float)>> onValueChanged;
  float value() const { return value_; }
  /// Clamps and notifies when the value changes.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);

 private:
  float value_ = 0.0f;
};

class ToggleGroup;

class Toggle : public Widget {
 public:
  std::string label;
  bool interactable = true;
  std::vector<std::function<void(bool)>> onValueChanged;
  bool isOn() const { return isOn_; }
  /// Notifies on a change. In a group, turning on turns the others off, and the group may refuse
  /// to turn its last toggle off.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on) { isOn_ = on; }
  /// Joins `group` (nullptr leaves it); a toggle that joins while on turns the others off.
  void SetGroup(ToggleGroup* group);
  ToggleGroup* group() const { return group_.get(); }
  void OnDestroy() override;

 private:
  friend class ToggleGroup;
  /// Sets the state and tells the handlers, whatever the group says.
  void Switch(bool on);

  Ref<ToggleGroup> group_;
  bool isOn_ = false;
};

class Dropdown : public Widget {
 public:
  std::vector<std::string> options;
  bool interactable = true;
  std::vector<std::function<void(int)>> onValueChanged;
  int value() const { return value_; }
  void SetValue(int index);
  void SetValueWithoutNotify(int index) { value_ = index; }

 private:
  int value_ = 0;
};

class InputField : public Widget {
 public:
  std::string text;
  std::string placeholder;
  int characterLimit = 0;  // 0 = no limit
  bool interactable = true;
  bool focused = false;
  std::vector<std::function<void(const std::string&)>> onValueChanged;
  std::vector<std::function<void(const std::string&)>> onEndEdit;
  /// Appends typed text (cut at the character limit, in whole UTF-8 characters) and notifies.
  void Type(const std::string& typed);
  void SetText(const std::string& value);
};

}  // namespace kf
