/*
 * Walks the tree of game objects under each root canvas and flattens its widgets into one list,
 * ordered from bottom to top, with each widget's rectangle, transform, clip and opacity on the
 * screen. Collect starts the walk; Place and PlaceChildren call each other down the tree, handing
 * a Frame from parent to child, and PlaceWidget works out one widget at a time. Hit testing, the
 * backdrop and placement lookups read that list, so they describe the screen as of the last
 * Collect. The walk also writes to what it visits: grid heights, scroll positions, and the shown
 * and pinned state of world anchors.
 */
#include "engine/ui/UILayout.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/Graphics.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/WorldAnchor.h"

namespace kf {
namespace {
constexpr float kRadiansPerDegree = 3.14159265358979f / 180.0f;

/// An opaque, unturned panel over the whole screen, corners included.
bool CoversScreen(const PlacedWidget& p, float width, float height, float scale) {
  auto* panel = dynamic_cast<const Panel*>(p.widget);
  if (!panel || panel->color.a < 1.0f || p.alpha < 1.0f || p.clipped || !p.toScreen.IsTranslation()) return false;
  const float corner = panel->cornerRadius * scale;  // a rounded corner shows what is behind it
  const ScreenRect& r = p.bounds;
  // The panel must overhang each edge by its corner radius. With a radius of 20 pixels on a screen
  // 1000 wide, it has to reach from -20 to 1020.
  return r.x <= -corner && r.y <= -corner && r.x + r.w >= width + corner && r.y + r.h >= height + corner;
}

// A canvas nested in another is reached by the outer canvas's walk, so starting from it as well
// would place its widgets twice.
bool IsRootCanvas(const Canvas* canvas) {
  for (Transform* t = canvas->transform().parent(); t; t = t->parent())
    if (t->gameObject().GetComponent<Canvas>()) return false;
  return true;
}

// Gives the upright box around the transformed rectangle: a 100 by 40 rectangle turned by 90
// degrees yields one of 40 by 100.
ScreenRect Bounds(const ScreenRect& r, const ScreenTransform& toScreen) {
  if (toScreen.IsTranslation()) return {r.x + toScreen.translation.x, r.y + toScreen.translation.y, r.w, r.h};
  glm::vec2 lo(INFINITY), hi(-INFINITY);
  for (glm::vec2 corner : {glm::vec2(r.x, r.y), glm::vec2(r.x + r.w, r.y), glm::vec2(r.x, r.y + r.h),
                           glm::vec2(r.x + r.w, r.y + r.h)}) {
    const glm::vec2 p = toScreen.Apply(corner);
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

ScreenRect Intersect(const ScreenRect& a, const ScreenRect& b) {
  const float x = std::max(a.x, b.x), y = std::max(a.y, b.y);
  const float right = std::min(a.x + a.w, b.x + b.w), bottom = std::min(a.y + a.h, b.y + b.h);
  // Rectangles that do not meet give a size of zero, not a negative one: spans 0..10 and 20..30
  // give x = 20 and a width of max(0, 10 - 20) = 0.
  return {x, y, std::max(0.0f, right - x), std::max(0.0f, bottom - y)};
}

// Counts the children that will take a grid cell in Place. A child takes one even if it carries no
// widget, so the two must agree for the grid's height to fit.
int ActiveChildren(const Widget& w) {
  int count = 0;
  for (const Transform* child : w.transform().children())
    if (child->gameObject().activeSelf()) ++count;
  return count;
}

}  // namespace

// --- ScreenTransform -----------------------------------------------------------------------

ScreenTransform ScreenTransform::Inverse() const {
  ScreenTransform inverse;
  inverse.linear = glm::inverse(linear);  // a widget scaled to nothing maps touches nowhere
  inverse.translation = -(inverse.linear * translation);
  return inverse;
}

// The result applies `inner` first, then this transform. If this one doubles and moves by 10, and
// inner moves by 5, the origin lands at 2 * 5 + 10 = 20.
ScreenTransform ScreenTransform::operator*(const ScreenTransform& inner) const {
  ScreenTransform combined;
  combined.linear = linear * inner.linear;
  combined.translation = linear * inner.translation + translation;
  return combined;
}

ScreenTransform ScreenTransform::About(glm::vec2 pivot, float degrees, glm::vec2 scale) {
  ScreenTransform t;
  if (degrees == 0.0f && scale == glm::vec2(1.0f)) return t;
  // With y pointing down, the usual counter-clockwise matrix turns clockwise on screen.
  const float c = std::cos(degrees * kRadiansPerDegree), s = std::sin(degrees * kRadiansPerDegree);
  t.linear = glm::mat2(c, s, -s, c) * glm::mat2(scale.x, 0.0f, 0.0f, scale.y);
  // Keeps the pivot where it is: doubling about (100, 50) gives a translation of (-100, -50), and
  // 100 * 2 - 100 is 100 again.
  t.translation = pivot - t.linear * pivot;
  return t;
}

// The clip is in screen coordinates and the rectangle in layout coordinates, so the point is taken
// back through the inverse transform for the second test. That makes the test follow a turned
// widget's real outline, not its bounding box.
bool PlacedWidget::Contains(glm::vec2 screenPoint) const {
  if (clipped && !clip.Contains(screenPoint)) return false;
  return rect.Contains(ToLayout(screenPoint));
}

// --- placing -------------------------------------------------------------------------------

void UILayout::Collect(World& world, float screenWidth, float screenHeight) {
  placed_.clear();
  backdrop_ = -1;
  width_ = screenWidth;
  height_ = screenHeight;
  scale_ = Widget::ScaleFor(screenWidth, screenHeight);
  camera_ = Camera::Main(world);
  std::vector<Canvas*> canvases;
  for (Canvas* c : world.FindObjectsOfType<Canvas>())
    if (c->isActiveAndEnabled() && IsRootCanvas(c)) canvases.push_back(c);
  // Stable, so canvases of equal order keep their creation order.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  for (Canvas* c : canvases) {
    Frame screen;
    screen.rect = {0, 0, width_, height_};
    Place(c->transform(), screen, nullptr);
  }
  // Searches from the top down, so the backdrop is the uppermost panel that covers the screen;
  // entries before it in the list lie underneath. This has to wait until placing is done, because
  // PlaceChildren reorders the list.
  for (int i = static_cast<int>(placed_.size()) - 1; i >= 0 && backdrop_ < 0; --i)
    if (CoversScreen(placed_[i], width_, height_, scale_)) backdrop_ = i;
}

// Without a backdrop the result has zero alpha, which callers can tell from the opaque colour of a
// real one.
glm::vec4 UILayout::backdropColor() const {
  return backdrop_ >= 0 ? placed_[backdrop_].widget->color : glm::vec4(0.0f);
}

// `anchored` collects the world-anchored children for a second pass. Passing null means place the
// node now, as for root canvases and in that second pass.
void UILayout::Place(Transform& node, Frame& parent, std::vector<std::pair<float, Transform*>>* anchored) {
  GameObject& object = node.gameObject();
  if (!object.activeInHierarchy()) return;
  WorldAnchor* anchor = nullptr;
  GridLayout* grid = nullptr;
  nodeWidgets_.clear();  // used up before the children are placed, so one list serves every node
  for (const auto& c : object.components()) {
    if (!c->alive() || c->destroyPending() || !c->enabled()) continue;
    if (auto* w = dynamic_cast<Widget*>(c.get())) nodeWidgets_.push_back(w);
    else if (auto* a = dynamic_cast<WorldAnchor*>(c.get()); a && !anchor) anchor = a;
    else if (auto* g = dynamic_cast<GridLayout*>(c.get()); g && !grid) grid = g;
  }
  if (anchor && anchored) {  // placed after its screen-space siblings, then moved under them
    anchored->emplace_back(DistanceToCamera(*anchor), &node);
    return;
  }
  // Advances the counter in the parent's own frame, which is why that frame comes by reference.
  // Several widgets on one object share a cell, and an anchored child takes its cell in the second
  // pass, after its siblings.
  const ScreenRect area =
      parent.grid ? parent.grid->CellRect(parent.nextCell++, parent.gridColumns, parent.rect, scale_) : parent.rect;
  // Children inherit rectangle, transform, opacity and clip through this copy. The scroller and
  // grid are cleared because they concern direct children only. An object without widgets passes
  // its parent's rectangle on.
  Frame frame = parent;
  frame.scroller = nullptr;
  frame.grid = nullptr;
  frame.nextCell = 0;
  bool framed = false;
  for (Widget* w : nodeWidgets_) {
    PlacedWidget p;
    // A world point out of sight hides the whole tree, children included.
    if (!PlaceWidget(*w, anchor, grid, area, parent, p)) return;
    if (!framed) {  // the first widget on the object is what its children sit in
      framed = true;
      frame.rect = p.rect;
      frame.toScreen = p.toScreen;
      frame.alpha = p.alpha;
      // Only what lies inside needs to know (and asking costs a look at every kind of control).
      frame.greyed = p.greyed || (!node.children().empty() && IsControl(*w) && !IsInteractable(*w));
      if (grid) {
        frame.grid = grid;
        frame.gridColumns = grid->ColumnsFor(p.rect.w, scale_);
      }
    }
    if (auto* view = dynamic_cast<ScrollView*>(w)) {
      // Dividing by the scale turns pixels back into the units of widget sizes and offsets. The
      // view learns its size before its content is placed, which is when its scroll position is
      // set again.
      view->LaidOut({p.rect.w / scale_, p.rect.h / scale_});
      // A view inside another shows only what both clips allow. The view's own entry keeps the
      // parent's clip, so this one affects just what comes after it.
      frame.clip = frame.clipped ? Intersect(frame.clip, p.bounds) : p.bounds;
      frame.clipped = true;
      frame.scroller = view;
    }
    // Added before the children are visited, so a parent lies beneath them.
    placed_.push_back(p);
  }
  PlaceChildren(node, frame);
}

void UILayout::PlaceChildren(Transform& node, Frame& frame) {
  const size_t first = placed_.size();
  std::vector<std::pair<float, Transform*>> anchored;
  for (Transform* child : node.children()) Place(*child, frame, &anchored);
  if (anchored.empty()) return;
  // Widgets tied to the world lie under their screen-space siblings, the farthest first, so a
  // nearer sign covers a farther one.
  const size_t screenEnd = placed_.size();
  std::stable_sort(anchored.begin(), anchored.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (auto& [distance, child] : anchored) Place(*child, frame, nullptr);
  // Swaps the two blocks while keeping the order within each. With first = 5, siblings at 5 to 7
  // and anchored entries at 8 and 9, the anchored ones end up at 5 and 6 and the siblings at 7 to
  // 9.
  std::rotate(placed_.begin() + static_cast<std::ptrdiff_t>(first),
              placed_.begin() + static_cast<std::ptrdiff_t>(screenEnd), placed_.end());
}

// Fills in `p` without adding it to the list. False means the anchor's world point is not to be
// shown, and the caller then drops the whole subtree.
bool UILayout::PlaceWidget(Widget& w, WorldAnchor* anchor, GridLayout* grid, const ScreenRect& area,
                           const Frame& parent, PlacedWidget& p) {
  p.widget = &w;
  p.alpha = parent.alpha * w.groupAlpha;
  p.greyed = parent.greyed;
  p.clip = parent.clip;
  p.clipped = parent.clipped;
  if (auto* panel = dynamic_cast<Panel*>(&w)) p.modal = panel->dimBackground;
  // An anchored widget takes its position from the camera and ignores the parent's area and
  // transform, but keeps the inherited opacity, greying and clip.
  if (anchor) {
    if (!PlaceOnWorldPoint(*anchor, w, p)) return false;
  } else {
    // Changes the widget's own height, so it must come before its rectangle is computed below. The
    // column count depends on the width, hence the earlier RectIn call.
    if (grid && !w.stretchY)  // tall enough for every row of its cells
      w.size.y = grid->HeightFor(ActiveChildren(w), grid->ColumnsFor(w.RectIn(area, scale_).w, scale_));
    p.rect = w.RectIn(area, scale_);
    if (ScrollView* view = parent.scroller; view && view->content.get() == &w) {
      view->SetScrollPosition(view->scrollPosition());  // within the content's size of this frame
      const glm::vec2 scroll = view->scrollPosition();
      // Scrolled content hangs from the view's top left corner: with area.x = 100, no offset, a
      // scroll of 30 and a scale of 2, it starts at 100 - 60 = 40. An axis that stretches does not
      // scroll.
      if (!w.stretchX) p.rect.x = area.x + (w.offset.x - scroll.x) * scale_;
      if (!w.stretchY) p.rect.y = area.y + (w.offset.y - scroll.y) * scale_;
    }
    // The widget turns and scales about its own pivot first, then follows its parent's transform.
    p.toScreen = parent.toScreen * ScreenTransform::About(w.PivotPointIn(p.rect), w.rotation, w.scale);
  }
  p.fromScreen = p.toScreen.Inverse();
  p.bounds = Bounds(p.rect, p.toScreen);
  return true;
}

float UILayout::DistanceToCamera(const WorldAnchor& anchor) const {
  return camera_ ? glm::length(anchor.point() - camera_->transform().position()) : 0.0f;
}

bool UILayout::PlaceOnWorldPoint(WorldAnchor& anchor, Widget& w, PlacedWidget& p) const {
  // Cleared first, so that each early return leaves the anchor marked as neither shown nor pinned.
  anchor.shown_ = anchor.pinned_ = false;
  if (!camera_) return false;
  const glm::vec3 onScreen = camera_->WorldToScreenPoint(anchor.point(), width_, height_);
  const bool ahead = onScreen.z > camera_->nearClipPlane;
  if (!ahead && !anchor.pinToScreenEdge) return false;
  // A maxDistance of zero or less sets no limit, and anchors pinned to the edge ignore it.
  if (anchor.maxDistance > 0.0f && !anchor.pinToScreenEdge && DistanceToCamera(anchor) > anchor.maxDistance) return false;
  // The widget shrinks with distance: a reference of 10 seen from 20 away gives 0.5, before
  // clamping. The small floor avoids dividing by zero, and minScale must not exceed maxScale, as
  // std::clamp requires.
  const float grow = std::clamp(anchor.referenceDistance / std::max(DistanceToCamera(anchor), 1e-3f), anchor.minScale,
                                anchor.maxScale);
  const glm::vec2 size = w.size * scale_;
  glm::vec2 at = glm::vec2(onScreen) + w.offset * scale_;  // where the pivot goes
  if (anchor.pinToScreenEdge) {
    const glm::vec2 drawn = size * grow * glm::abs(w.scale);
    const glm::vec2 before = drawn * w.pivot, after = drawn - before;
    const float margin = anchor.edgeMargin * scale_;
    // The room is where the pivot may lie. For a width of 80, a pivot of 0.25, a margin of 10 and
    // a screen of 1000, it spans 30 to 930; at 930 the right edge is at 990.
    const ScreenRect room{margin + before.x, margin + before.y, width_ - 2 * margin - drawn.x,
                          height_ - 2 * margin - drawn.y};
    // A point that is not ahead is pinned even if its projection falls inside the room, since that
    // projection cannot be trusted as a position.
    if (!ahead || !room.Contains(at)) {
      const glm::vec2 toward = EdgeDirection(anchor, onScreen);
      at = PinnedPoint(toward, margin, before, after);
      anchor.pinned_ = true;
      // With y pointing down, this gives 0 for up, 90 for right and 180 for down, so an unpinned
      // arrow, set to 180 below, points down.
      if (Widget* arrow = anchor.edgeArrow.get()) arrow->rotation = std::atan2(toward.x, -toward.y) / kRadiansPerDegree;
    }
  }
  if (Widget* arrow = anchor.edgeArrow.get(); arrow && !anchor.pinned_) arrow->rotation = 180.0f;
  // The rectangle keeps the size without `grow`, which goes into the transform instead, so that
  // children grow along with the widget.
  p.rect = {at.x - size.x * w.pivot.x, at.y - size.y * w.pivot.y, size.x, size.y};
  p.toScreen = ScreenTransform::About(at, w.rotation, w.scale * grow);
  anchor.shown_ = true;
  return true;
}

glm::vec2 UILayout::EdgeDirection(const WorldAnchor& anchor, glm::vec3 onScreen) const {
  const glm::vec2 centre{width_ * 0.5f, height_ * 0.5f};
  glm::vec2 toward = glm::vec2(onScreen) - centre;
  if (onScreen.z <= camera_->nearClipPlane) {
    // Behind the camera the projection flips: mirror the point to the front, keeping its side.
    const glm::vec3 forward = camera_->transform().forward();
    const glm::vec3 point = anchor.point();
    const float behind = std::max(0.0f, -glm::dot(point - camera_->transform().position(), forward));
    // Moves the point along the view direction only, so its sideways offset stays. A point 3
    // behind the camera with a near plane of 0.1 moves forward by 6.2 and ends 3.2 ahead.
    const glm::vec3 mirrored = point + forward * (2.0f * behind + 2.0f * camera_->nearClipPlane);
    toward = glm::vec2(camera_->WorldToScreenPoint(mirrored, width_, height_)) - centre;
  }
  return glm::length(toward) < 1e-3f ? glm::vec2(0.0f, 1.0f) : toward;  // straight behind: the bottom edge
}

glm::vec2 UILayout::PinnedPoint(glm::vec2 toward, float margin, glm::vec2 extentBefore, glm::vec2 extentAfter) const {
  // The pivot may go anywhere that keeps the whole widget inside the margin; it goes to the
  // border of that room along the direction.
  const glm::vec2 lo = glm::vec2(margin) + extentBefore;
  const glm::vec2 hi = glm::vec2(width_, height_) - glm::vec2(margin) - extentAfter;
  // A widget too large for the room gets a half extent of zero and sits in the middle.
  const glm::vec2 middle = (lo + hi) * 0.5f, half = glm::max((hi - lo) * 0.5f, glm::vec2(0.0f));
  // The nearer border decides: with half = (400, 200) and toward = (100, 100), the reach is min(4,
  // 2) = 2, which lands on the bottom border. An axis with almost no direction counts as infinite
  // and leaves the choice to the other.
  const float reach = std::min(std::abs(toward.x) > 1e-6f ? half.x / std::abs(toward.x) : INFINITY,
                               std::abs(toward.y) > 1e-6f ? half.y / std::abs(toward.y) : INFINITY);
  return middle + toward * reach;
}

// --- touching ------------------------------------------------------------------------------

Widget* UILayout::HitTest(glm::vec2 point) const {
  // Walks from the top down. A modal panel is tested itself before it stops the search, and
  // whatever was placed after it, its children included, has had its turn by then.
  for (auto it = placed_.rbegin(); it != placed_.rend(); ++it) {
    if (it->widget->raycastTarget && it->Contains(point)) return it->widget;
    if (it->modal) return nullptr;  // the dim behind a pop-up swallows the touch
  }
  return nullptr;
}

bool UILayout::IsControl(const Widget& w) {
  return dynamic_cast<const Button*>(&w) || dynamic_cast<const HoldButton*>(&w) || dynamic_cast<const Slider*>(&w) ||
         dynamic_cast<const Toggle*>(&w) || dynamic_cast<const Dropdown*>(&w) ||
         dynamic_cast<const InputField*>(&w) || dynamic_cast<const Joystick*>(&w) ||
         dynamic_cast<const ScrollView*>(&w);
}

// Must cover the same kinds as IsControl: one missing here would count as not interactable, and
// Place would grey its children. Scroll views have no such switch here and count as interactable.
bool UILayout::IsInteractable(const Widget& w) {
  if (auto* b = dynamic_cast<const Button*>(&w)) return b->interactable;
  if (auto* h = dynamic_cast<const HoldButton*>(&w)) return h->interactable;
  if (auto* s = dynamic_cast<const Slider*>(&w)) return s->interactable;
  if (auto* t = dynamic_cast<const Toggle*>(&w)) return t->interactable;
  if (auto* d = dynamic_cast<const Dropdown*>(&w)) return d->interactable;
  if (auto* f = dynamic_cast<const InputField*>(&w)) return f->interactable;
  if (auto* j = dynamic_cast<const Joystick*>(&w)) return j->interactable;
  return dynamic_cast<const ScrollView*>(&w) != nullptr;
}

// Returns the nearest enabled control, starting with the hit widget itself, even one that is not
// interactable; callers must check that. The search ends at the first canvas, after looking at
// that canvas's own object.
Widget* UILayout::ControlFor(Widget* hit) {
  // An icon or label on a button passes its touch to the button, as a finger expects.
  for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) {
    for (Widget* w : t->gameObject().GetComponents<Widget>())
      if (w->enabled() && IsControl(*w)) return w;
    if (t->gameObject().GetComponent<Canvas>()) break;
  }
  return nullptr;
}

ScrollView* UILayout::ScrollViewFor(Widget* hit) {
  for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) {
    // A disabled view is passed over, so a scroll view further out can still be found.
    if (auto* view = t->gameObject().GetComponent<ScrollView>(); view && view->enabled()) return view;
    if (t->gameObject().GetComponent<Canvas>()) break;
  }
  return nullptr;
}

PlacedWidget UILayout::PlacementOf(const Widget& w) const {
  for (const PlacedWidget& p : placed_)
    if (p.widget == &w) return p;
  // A widget absent from the last Collect gets its plain screen rectangle, with no clip or
  // transform worked out for it.
  PlacedWidget fresh;
  fresh.rect = fresh.bounds = w.ScreenRectOn(width_, height_);
  return fresh;
}

std::vector<ScreenRect> UILayout::DropdownOptionRects(const ScreenRect& box, size_t count, float screenHeight) {
  std::vector<ScreenRect> rows;
  const float rowHeight = box.h;
  const float listHeight = rowHeight * static_cast<float>(count);
  // Opens upwards only if the list fits there and not below. On a screen 600 high, a box at 500
  // with height 40 and 5 rows starts its list at 300; with 15 rows neither side fits, so it opens
  // below and runs past the bottom. Rows run from top to bottom either way.
  const bool below = box.y + box.h + listHeight <= screenHeight || box.y - listHeight < 0;
  float y = box.y + box.h;
  if (!below) y = box.y - listHeight;
  for (size_t i = 0; i < count; ++i, y += rowHeight) rows.push_back({box.x, y, box.w, rowHeight});
  return rows;
}

}  // namespace kf
