#include "engine/ui/UILayout.h"

#include <algorithm>

#include "engine/ui/Joystick.h"

namespace kf {
namespace {
/// An opaque panel over the whole screen, corners included.
bool CoversScreen(const PlacedWidget& p, float width, float height, float scale) {
  auto* panel = dynamic_cast<const Panel*>(p.widget);
  if (!panel || panel->color.a < 1.0f) return false;
  const float corner = panel->cornerRadius * scale;  // a rounded corner shows what is behind it
  const ScreenRect& r = p.rect;
  return r.x <= -corner && r.y <= -corner && r.x + r.w >= width + corner && r.y + r.h >= height + corner;
}

bool IsRootCanvas(const Canvas* canvas) {
  for (Transform* t = canvas->transform().parent(); t; t = t->parent())
    if (t->gameObject().GetComponent<Canvas>()) return false;
  return true;
}
}  // namespace

void UILayout::Collect(const World& world, float screenWidth, float screenHeight) {
  placed_.clear();
  backdrop_ = -1;
  width_ = screenWidth;
  height_ = screenHeight;
  scale_ = Widget::ScaleFor(screenWidth, screenHeight);
  std::vector<Canvas*> canvases;
  for (Canvas* c : world.FindObjectsOfType<Canvas>())
    if (c->isActiveAndEnabled() && IsRootCanvas(c)) canvases.push_back(c);
  // Stable, so canvases of equal order keep their creation order.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  for (Canvas* c : canvases) Place(c->transform());
  backdrop_ = -1;
  for (int i = static_cast<int>(placed_.size()) - 1; i >= 0 && backdrop_ < 0; --i)
    if (CoversScreen(placed_[i], width_, height_, scale_)) backdrop_ = i;
}

glm::vec4 UILayout::backdropColor() const {
  return backdrop_ >= 0 ? placed_[backdrop_].widget->color : glm::vec4(0.0f);
}

void UILayout::Place(Transform& node) {
  GameObject& object = node.gameObject();
  if (!object.activeInHierarchy()) return;
  for (Widget* w : object.GetComponents<Widget>()) {
    if (!w->enabled()) continue;
    PlacedWidget p{w, w->ScreenRectOn(width_, height_), false};
    if (auto* panel = dynamic_cast<Panel*>(w)) p.modal = panel->dimBackground;
    placed_.push_back(p);
  }
  for (Transform* child : node.children()) Place(*child);
}

Widget* UILayout::HitTest(glm::vec2 point) const {
  for (auto it = placed_.rbegin(); it != placed_.rend(); ++it) {
    if (it->widget->raycastTarget && it->rect.Contains(point)) return it->widget;
    if (it->modal) return nullptr;  // the dim behind a pop-up swallows the touch
  }
  return nullptr;
}

bool UILayout::IsControl(const Widget& w) {
  return dynamic_cast<const Button*>(&w) || dynamic_cast<const HoldButton*>(&w) || dynamic_cast<const Slider*>(&w) ||
         dynamic_cast<const Toggle*>(&w) || dynamic_cast<const Dropdown*>(&w) ||
         dynamic_cast<const InputField*>(&w) || dynamic_cast<const Joystick*>(&w);
}

Widget* UILayout::ControlFor(Widget* hit) {
  // An icon or label on a button passes its touch to the button, as a finger expects.
  for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) {
    for (Widget* w : t->gameObject().GetComponents<Widget>())
      if (w->enabled() && IsControl(*w)) return w;
    if (t->gameObject().GetComponent<Canvas>()) break;
  }
  return nullptr;
}

ScreenRect UILayout::RectOf(const Widget& w) const {
  for (const PlacedWidget& p : placed_)
    if (p.widget == &w) return p.rect;
  return w.ScreenRectOn(width_, height_);
}

std::vector<ScreenRect> UILayout::DropdownOptionRects(const ScreenRect& box, size_t count, float screenHeight) {
  std::vector<ScreenRect> rows;
  const float rowHeight = box.h;
  const float listHeight = rowHeight * static_cast<float>(count);
  const bool below = box.y + box.h + listHeight <= screenHeight || box.y - listHeight < 0;
  float y = below ? box.y + box.h : box.y - listHeight;
  for (size_t i = 0; i < count; ++i, y += rowHeight) rows.push_back({box.x, y, box.w, rowHeight});
  return rows;
}

}  // namespace kf
