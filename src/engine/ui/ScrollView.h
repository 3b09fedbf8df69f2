#pragma once
// A window onto content larger than itself (a catalogue of kites, a quest list): a drag or the
// mouse wheel moves the content, which is drawn and touched only inside the view. A drag that
// starts on a button inside scrolls once it is longer than the threshold, and the button is not
// clicked. The view itself draws nothing; put it on or inside a panel.
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/UI.h"

namespace kf {

class ScrollView : public Widget {
 public:
  /// The child widget that moves. Its size is the whole scrolled area and it is placed from the
  /// view's top-left corner by its offset (its anchor and pivot are not used); along an axis it
  /// stretches it takes the view's size and does not scroll.
  Ref<Widget> content;
  bool horizontal = false;
  bool vertical = true;
  /// Reference pixels one notch of the mouse wheel moves.
  float wheelStep = 90.0f;
  /// A drag longer than this, in reference pixels, scrolls instead of pressing what it began on.
  float dragThreshold = 14.0f;
  std::vector<std::function<void(glm::vec2)>> onValueChanged;

  /// How far the content is scrolled, reference pixels from its start (top-left).
  glm::vec2 scrollPosition() const { return scroll_; }
  /// Moves the content, clamped to its extent (only along the axes that scroll); notifies on a
  /// change. Before the view was first laid out only the start is a limit, and the layout then
  /// brings the position within the content.
  void SetScrollPosition(glm::vec2 position);
  void ScrollBy(glm::vec2 delta) { SetScrollPosition(scroll_ + delta); }
  /// The farthest scroll position: the content's size less the view's, never negative.
  glm::vec2 maxScrollPosition() const;
  /// The view's size in reference pixels as last laid out (its `size` before that).
  glm::vec2 viewSize() const { return laidOut_ ? viewSize_ : size; }

 private:
  friend class UILayout;
  /// The layout tells the view its size (and then, placing the content, clamps the position).
  void LaidOut(glm::vec2 viewSize);

  glm::vec2 scroll_{0.0f};
  glm::vec2 viewSize_{0.0f};
  bool laidOut_ = false;
};

}  // namespace kf
