#pragma once
// The walk-through's pointing arrow. Made under the control it points at, it stands beside that
// control on the side facing the open screen, never on it, and bobs toward it. The controls sit
// in a column down the left edge and along the top right and bottom right corners: the arrow goes
// to the right of a control on the left half, below one in the top right, to the left of one in
// the bottom right.
#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace kf {

class Widget;

class TutorialArrow : public Component {
 public:
  /// The part that turns to point; drawn pointing down, its tip at its bottom edge.
  Ref<Widget> shape;
  /// Reference pixels between the control and the arrow's nearest reach.
  float gap = 10.0f;
  /// How far the arrow bobs toward the control and back, reference pixels, and how often a second.
  float bob = 8.0f;
  float bobsPerSecond = 1.6f;

  enum class Side { Right, Below, Left };
  /// The side of the control it stands on (set when it becomes active).
  Side side() const { return side_; }

  void OnEnable() override;
  void Update() override;

 private:
  void StandBeside(const Widget& control);

  Side side_ = Side::Right;
  glm::vec2 rest_{0.0f};
  glm::vec2 toward_{-1.0f, 0.0f};
};

}  // namespace kf
