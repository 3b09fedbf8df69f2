#pragma once
// Ties the widget on the same object to a point in the world (a sign over a buy zone, a panel
// over a money bag, a marker over a target). Each frame the layout projects the point with the
// main camera and puts the widget's pivot there: hidden while the point is behind the camera,
// scaled with its distance within limits, and touched where it is drawn. A marker pins itself to
// the screen edge, towards the point, while the point is off screen or behind. The widget is placed
// on the screen itself: its parent's rectangle, turn and scale do not move it (the parent's group
// alpha and scroll-view cut still apply), and its own children sit inside it as usual.
#include <string>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/UI.h"

namespace kf {

class WorldAnchor : public Component {
 public:
  /// Followed while set (and not destroyed); otherwise `worldPosition` is the point.
  Ref<GameObject> target;
  glm::vec3 worldPosition{0.0f};
  /// Added to the point in world units (a sign two metres above its zone).
  glm::vec3 worldOffset{0.0f};
  /// Depth from the camera, world units, at which the widget is drawn at its own size; nearer it
  /// grows and farther it shrinks, within the limits.
  float referenceDistance = 10.0f;
  float minScale = 0.4f, maxScale = 1.5f;
  /// Farther from the camera than this (world units) the widget is not drawn; 0 draws it at any
  /// distance. A widget pinned to the screen edge is always drawn.
  float maxDistance = 0.0f;
  /// Instead of hiding or drifting off screen, sits at the screen edge in the point's direction.
  bool pinToScreenEdge = false;
  /// Gap kept between a pinned widget and the screen edge, reference pixels.
  float edgeMargin = 16.0f;
  /// Turned to point at the target while pinned (an arrow drawn pointing up); points down at it
  /// otherwise.
  Ref<Widget> edgeArrow;
  /// Shows the distance from the camera, rounded to whole units and followed by `distanceUnit`.
  Ref<Text> distanceLabel;
  std::string distanceUnit = " m";

  /// The point in the world it follows this frame.
  glm::vec3 point() const;
  /// Straight-line distance from the main camera to the point; 0 without a camera.
  float DistanceFromCamera() const;
  /// As the last layout that reached it (its object active) placed it: drawn at all, and pinned
  /// to the edge.
  bool shown() const { return shown_; }
  bool pinned() const { return pinned_; }

  void LateUpdate() override;

 private:
  friend class UILayout;
  bool shown_ = false;
  bool pinned_ = false;
};

}  // namespace kf
