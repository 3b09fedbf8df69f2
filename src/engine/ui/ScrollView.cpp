#include "engine/ui/ScrollView.h"

#include <algorithm>

namespace kf {

glm::vec2 ScrollView::maxScrollPosition() const {
  const Widget* moved = content.get();
  if (!moved) return glm::vec2(0.0f);
  const glm::vec2 view = viewSize();
  const glm::vec2 extent{moved->stretchX ? view.x : moved->size.x, moved->stretchY ? view.y : moved->size.y};
  return {horizontal ? std::max(0.0f, extent.x - view.x) : 0.0f, vertical ? std::max(0.0f, extent.y - view.y) : 0.0f};
}

void ScrollView::SetScrollPosition(glm::vec2 position) {
  // Until the first layout the content's size may not be known yet (a grid sizes it then), so
  // only the start is a limit; the layout brings the position within the content.
  const glm::vec2 clamped = laidOut_ ? glm::clamp(position, glm::vec2(0.0f), maxScrollPosition())
                                     : glm::max(position, glm::vec2(0.0f));
  if (clamped == scroll_) return;
  scroll_ = clamped;
  auto handlers = onValueChanged;  // a handler may change the list
  for (auto& h : handlers)
    if (h) h(scroll_);
}

void ScrollView::LaidOut(glm::vec2 size) {
  viewSize_ = size;
  laidOut_ = true;
}

}  // namespace kf
