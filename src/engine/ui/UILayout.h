#pragma once
// Where every visible widget sits this frame, in drawing order, and which one a point touches.
// Drawing and hit testing read the same list, so what is seen on top is what takes the finger.
// Rectangles are worked out unturned ("layout space") and each placed widget carries the map to
// the screen made of its own and its ancestors' turns and scales; a touch is taken back through
// that map, so a turned widget is hit where it is drawn.
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/World.h"
#include "engine/ui/UI.h"

namespace kf {

class Camera;
class GridLayout;
class ScrollView;
class WorldAnchor;

/// An affine map of the plane: screen = linear * point + translation.
struct ScreenTransform {
  glm::mat2 linear{1.0f};
  glm::vec2 translation{0.0f};

  glm::vec2 Apply(glm::vec2 p) const { return linear * p + translation; }
  ScreenTransform Inverse() const;
  /// `inner` first, then this.
  ScreenTransform operator*(const ScreenTransform& inner) const;
  /// Moves points without turning or scaling them (drawing needs no vertex changes).
  bool IsTranslation() const { return linear == glm::mat2(1.0f); }
  /// A turn of `degrees` clockwise on screen and a scale, both about `pivot`.
  static ScreenTransform About(glm::vec2 pivot, float degrees, glm::vec2 scale);
};

struct PlacedWidget {
  Widget* widget = nullptr;
  /// Its rectangle in layout space: where it would be drawn unturned and unscaled.
  ScreenRect rect;
  /// Layout space to the screen, and back.
  ScreenTransform toScreen, fromScreen;
  /// The screen rectangle around it as drawn.
  ScreenRect bounds;
  /// Drawing and touches are cut to `clip` (the scroll views it is in) when `clipped`.
  ScreenRect clip;
  bool clipped = false;
  /// The product of the group alphas from its canvas down to it.
  float alpha = 1.0f;
  /// A dimmed pop-up: everything placed before it is out of reach.
  bool modal = false;
  /// Inside a control that cannot be used: drawn greyed like the control (its price, its badge).
  bool greyed = false;

  /// Whether a screen point touches it where it is drawn (and inside the views that clip it).
  bool Contains(glm::vec2 screenPoint) const;
  /// A screen point in its layout space.
  glm::vec2 ToLayout(glm::vec2 screenPoint) const { return fromScreen.Apply(screenPoint); }
  /// The screen point of its centre as drawn.
  glm::vec2 center() const { return toScreen.Apply(rect.center()); }
};

class UILayout {
 public:
  /// Places every active widget of the active canvases: canvases by sorting order, then each
  /// canvas's tree in hierarchy order (parents before children), back to front. Widgets tied to a
  /// world point come before their screen-space siblings, farthest first, and are projected with
  /// the world's main camera.
  void Collect(World& world, float screenWidth, float screenHeight);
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
  /// A control that takes input now (its `interactable` flag; a scroll view always does).
  static bool IsInteractable(const Widget& w);
  /// The nearest scroll view that holds `hit` (or is it), up to its canvas.
  static ScrollView* ScrollViewFor(Widget* hit);
  /// The last opaque panel that covers the whole screen, or -1: nothing placed before it can be
  /// seen, so drawing starts after it and the screen is filled with its colour instead.
  int backdropIndex() const { return backdrop_; }
  /// The colour to fill the screen with when there is a backdrop panel.
  glm::vec4 backdropColor() const;
  /// Where `w` was placed this frame; when it was not, its unturned rectangle worked out afresh
  /// (and `widget` is null).
  PlacedWidget PlacementOf(const Widget& w) const;
  /// The screen rectangle around `w` as drawn this frame (its centre is the centre drawn), or its
  /// rectangle worked out afresh when it was not placed.
  ScreenRect RectOf(const Widget& w) const { return PlacementOf(w).bounds; }

  /// The option rows of an open drop-down: below it, or above when they do not fit below.
  static std::vector<ScreenRect> DropdownOptionRects(const ScreenRect& box, size_t count, float screenHeight);

 private:
  /// What a node's children are placed in.
  struct Frame {
    ScreenRect rect;
    ScreenTransform toScreen;
    ScreenRect clip;
    bool clipped = false;
    float alpha = 1.0f;
    bool greyed = false;
    ScrollView* scroller = nullptr;
    const GridLayout* grid = nullptr;
    int gridColumns = 1;
    int nextCell = 0;
  };
  /// Places the node's widgets and then its children. A node tied to the world is only noted in
  /// `anchored` when that is given, to be placed after its siblings.
  void Place(Transform& node, Frame& parent, std::vector<std::pair<float, Transform*>>* anchored);
  void PlaceChildren(Transform& node, Frame& frame);
  /// Works out `w`'s rectangle and map in its parent's frame; false when it is not shown.
  bool PlaceWidget(Widget& w, WorldAnchor* anchor, GridLayout* grid, const ScreenRect& area, const Frame& parent,
                   PlacedWidget& placed);
  bool PlaceOnWorldPoint(WorldAnchor& anchor, Widget& w, PlacedWidget& placed) const;
  /// The screen direction from the centre towards the anchor's point, behind the camera too.
  glm::vec2 EdgeDirection(const WorldAnchor& anchor, glm::vec3 onScreen) const;
  /// Where a pinned widget's pivot goes: `toward` from the middle, as far as the widget stays inside the margin.
  glm::vec2 PinnedPoint(glm::vec2 toward, float margin, glm::vec2 extentBefore, glm::vec2 extentAfter) const;
  float DistanceToCamera(const WorldAnchor& anchor) const;

  std::vector<PlacedWidget> placed_;
  std::vector<Widget*> nodeWidgets_;
  const Camera* camera_ = nullptr;
  int backdrop_ = -1;
  float width_ = 0, height_ = 0, scale_ = 1;
};

}  // namespace kf
