#pragma once
// An on-screen joystick: dragging inside its circle drives the "Horizontal" and "Vertical" axes
// (source "joystick"), letting go centres it.
#include <glm/glm.hpp>

#include "engine/ui/UI.h"

namespace kf {

class Joystick : public Widget {
 public:
  /// Deflections shorter than this (as a part of the radius) read as centred.
  float deadZone = 0.12f;
  bool interactable = true;

  /// The knob's deflection, x right and y up, inside the unit circle.
  glm::vec2 value() const { return value_; }
  /// Moves the knob to `offset` from the centre, measured in radii (+y down, as on screen).
  void Drag(glm::vec2 offset);
  /// Centres the knob and the axes.
  void Release();
  void OnDisable() override;

 private:
  glm::vec2 value_{0.0f};
};

}  // namespace kf
