#pragma once
// A trailer on a hitch: every frame it closes a share of the gap to the tow point (towSpeed x frame
// time of it, at most all), and while it points more than a little away from the tow point's
// heading (their forward directions' dot product at most 1 - alignmentThreshold) it turns about
// its own up axis toward the towing vehicle, turnSpeed degrees a second, and follows the
// vehicle's turn away from the tow point's heading by as much at most. Its object's origin is the
// trailer's tongue, which sits on the tow point.
#include "engine/scene/Component.h"

namespace kf {

class TowScript : public Component {
 public:
  /// The towing vehicle and its hitch point.
  Ref<GameObject> tractor;
  Ref<GameObject> towPoint;
  /// The share of the gap closed per second.
  float towSpeed = 5.0f;
  /// Degrees a second.
  float turnSpeed = 2.0f;
  float alignmentThreshold = 0.1f;

  void LateUpdate() override;
};

}  // namespace kf
