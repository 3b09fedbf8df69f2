#pragma once
// Where every visible widget sits this frame, in drawing order, and which one a point touches.
// Drawing and hit testing read the same list, so what is seen on top is what takes the finger.
#include <vector>

#include "engine/ui/UI.h"
#include "engine/scene/World.h"

namespace kf {

struct PlacedWidget {
  Widget* widget = nullptr;
  ScreenRect rect;
  /// A dimmed pop-up: everything placed before it is out of reach.
  bool modal = false;
};

class UILayout {
 public:
  /// Places every active widget of the active canvases: canvases by sorting order, then each
  /// canvas's tree in hierarchy order (parents before children), back to front.
  void Collect(const World& world, float screenWidth, float screenHeight);
  const std::vector<PlacedWidget>& widgets() const { return placed_; }
  float screenWidth() const { return width_; }
  float screenHeight() const { return height_; }
  /// Reference pixels to screen pixels.
  float scale() const { return scale_; }

  /// The topmost widget under the point that takes input, or nullptr (nothing there, a non-target,
  /// or the dim behind a pop-up).
  Widget* HitTest(glm::vec2 point) const;
  /// The control that handles input for `hit`: itself or its nearest ancestor that is a control.
  static Widget* ControlFor(Widget* hit);
  static bool IsControl(const Widget& w);
  /// The last opaque panel that covers the whole screen, or -1: nothing placed before it can be
  /// seen, so drawing starts after it and the screen is filled with its colour instead.
  int backdropIndex() const { return backdrop_; }
  /// The colour to fill the screen with when there is a backdrop panel.
  glm::vec4 backdropColor() const;
  /// The rectangle placed for `w` this frame, or its rectangle worked out afresh.
  ScreenRect RectOf(const Widget& w) const;

  /// The option rows of an open drop-down: below it, or above when they do not fit below.
  static std::vector<ScreenRect> DropdownOptionRects(const ScreenRect& box, size_t count, float screenHeight);

 private:
  void Place(Transform& node);

  std::vector<PlacedWidget> placed_;
  int backdrop_ = -1;
  float width_ = 0, height_ = 0, scale_ = 1;
};

}  // namespace kf
