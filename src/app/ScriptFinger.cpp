/*
 * Lays the screen out again before a touch or check, finds the control in the list of placed
 * widgets, looks for anything over its centre, and only then sends Down, Move or Up to the
 * pointer. The checks return an empty string for success, otherwise the tail of a sentence such as
 * "is not active", which the caller puts after the control's name. PutDown records in down_ where
 * a finger rests, and Lift needs that record to send the matching Up.
 */
#include "app/ScriptFinger.h"

#include <cstdio>

#include "engine/scene/Log.h"

namespace kf {
namespace {
// Script fingers get ids far from the window's finger ids.
constexpr long long kFirstFinger = 1LL << 60;

std::string Describe(const PlacedWidget& cover) {
  const std::string name = "\"" + cover.widget->gameObject().name + "\"";
  return cover.modal ? "the pop-up " + name : name;
}

std::string Point(glm::vec2 p) {
  char text[64];
  std::snprintf(text, sizeof text, "(%.0f, %.0f)", p.x, p.y);
  return text;
}
}  // namespace

ScriptFinger::ScriptFinger() : nextFinger_(kFirstFinger) {
  // The pointers aim at this object's own members, so the object has to stay where it was built
  // while they are in use.
  screen_ = {&ownLayout_, &ownPointer_, [] { return glm::vec2(kVirtualWidth, kVirtualHeight); }};
}

void ScriptFinger::UseScreen(ScriptScreen screen) { screen_ = std::move(screen); }

void ScriptFinger::Relayout(World& world) {
  const glm::vec2 size = screen_.size();
  screen_.layout->Collect(world, size.x, size.y);
}

int ScriptFinger::IndexOf(const Widget& w) const {
  const auto& placed = screen_.layout->widgets();
  for (size_t i = 0; i < placed.size(); ++i)
    if (placed[i].widget == &w) return static_cast<int>(i);
  return -1;
}

// Walks from the last placed widget back to the one after `index`, so the first hit is the topmost
// and `over` keeps it. The loop goes on after a hit because a modal entry further back still wins,
// and that one counts without testing the point.
const PlacedWidget* ScriptFinger::CoverAt(int index, glm::vec2 point) const {
  const auto& placed = screen_.layout->widgets();
  const Transform& own = placed[index].widget->transform();
  const PlacedWidget* over = nullptr;
  for (int i = static_cast<int>(placed.size()) - 1; i > index; --i) {
    const PlacedWidget& p = placed[i];
    if (p.widget->transform().IsChildOf(&own)) continue;  // a button's own label and icon
    // A pop-up is the reason, rather than whichever of its buttons happens to lie on top.
    if (p.modal) return &p;
    if (!over && p.widget->raycastTarget && p.rect.Contains(point)) over = &p;
  }
  return over;
}

bool ScriptFinger::OnScreen(glm::vec2 point) const {
  return ScreenRect{0, 0, screen_.layout->screenWidth(), screen_.layout->screenHeight()}.Contains(point);
}

std::string ScriptFinger::Unreachable(World& world, const Widget& control) {
  if (!control.isActiveAndEnabled()) return "is not active";
  Relayout(world);
  const int index = IndexOf(control);
  if (index < 0) return "is not on an active canvas";
  const glm::vec2 centre = screen_.layout->widgets()[index].rect.center();
  if (!OnScreen(centre))
    return Str("lies outside the screen (its centre is at ", Point(centre), " on a ", screen_.layout->screenWidth(),
               " x ", screen_.layout->screenHeight(), " screen)");
  if (const PlacedWidget* cover = CoverAt(index, centre)) return "is covered by " + Describe(*cover);
  // Hit testing has the last word: with nothing over it, the centre may still resolve to another
  // control or to none.
  if (UILayout::ControlFor(screen_.layout->HitTest(centre)) != &control) return "does not take touches";
  return "";
}

std::string ScriptFinger::NotOnScreen(World& world, const Widget& widget) {
  if (!widget.isActiveAndEnabled()) return "is not active";
  Relayout(world);
  const int index = IndexOf(widget);
  if (index < 0) return "is not on an active canvas";
  const ScreenRect r = screen_.layout->widgets()[index].rect;
  const float w = screen_.layout->screenWidth(), h = screen_.layout->screenHeight();
  // An edge at -0.4 passes and one at -0.6 is reported.
  constexpr float kSlack = 0.5f;  // rounding of the layout
  if (r.x < -kSlack || r.y < -kSlack || r.x + r.w > w + kSlack || r.y + r.h > h + kSlack)
    return Str("reaches outside the screen (", Point({r.x, r.y}), " to ", Point({r.x + r.w, r.y + r.h}), " on a ", w,
               " x ", h, " screen)");
  if (const PlacedWidget* cover = CoverAt(index, r.center())) return "is covered by " + Describe(*cover);
  return "";
}

std::string ScriptFinger::Tap(World& world, Button& button) {
  if (std::string why = Unreachable(world, button); !why.empty()) return why;
  const glm::vec2 centre = screen_.layout->RectOf(button).center();
  const long long finger = nextFinger_++;
  screen_.pointer->Down(finger, centre, *screen_.layout);
  return screen_.pointer->Up(finger, centre, *screen_.layout) ? "" : "did not take the tap";
}

long long ScriptFinger::PutDown(World& world, Widget& control, std::string& why, glm::vec2 push) {
  why = Unreachable(world, control);
  // 0 can mean "no finger" because real ids start at kFirstFinger and count up.
  if (!why.empty()) return 0;
  const ScreenRect rect = screen_.layout->RectOf(control);
  const glm::vec2 centre = rect.center();
  const long long finger = nextFinger_++;
  screen_.pointer->Down(finger, centre, *screen_.layout);
  glm::vec2 at = centre;
  if (push != glm::vec2(0.0f)) {
    // Screen y grows downwards while a push has +y up, hence the minus. A 200 x 100 control
    // centred at (300, 400) with push (1, 0.5) puts the finger at (400, 375).
    at = centre + glm::vec2(push.x * rect.w, -push.y * rect.h) * 0.5f;
    screen_.pointer->Move(finger, at, *screen_.layout);
  }
  down_[finger] = at;
  return finger;
}

void ScriptFinger::Lift(long long finger) {
  auto it = down_.find(finger);
  // An id that is not down is ignored, so lifting a finger twice or lifting 0 does nothing.
  if (it == down_.end()) return;
  screen_.pointer->Up(finger, it->second, *screen_.layout);
  down_.erase(it);
}

}  // namespace kf
