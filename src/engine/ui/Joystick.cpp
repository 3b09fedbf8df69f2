/*
 * Turns a drag offset into a knob position and two input axes. Drag and Release each set both
 * together, and an axis keeps no deflection from an earlier Drag once the knob is centred.
 */
#include "engine/ui/Joystick.h"

#include <cmath>

#include "engine/input/Input.h"

namespace kf {

void Joystick::Drag(glm::vec2 offset) {
  if (!interactable) return;
  glm::vec2 up{offset.x, -offset.y};
  float length = glm::length(up);
  if (length > 1.0f) up /= length;
  // Rescale past the dead zone so the axis still starts at 0 and reaches 1 at the rim.
  if (length < deadZone) {
    // Inside the dead zone the knob still follows the finger; only the axes stay at 0.
    value_ = up;
    Input::SetAxisSource("Horizontal", "joystick", 0.0f);
    Input::SetAxisSource("Vertical", "joystick", 0.0f);
    return;
  }
  value_ = up;
  const float clamped = std::fmin(length, 1.0f);
  // Dividing by the clamped length leaves the direction, which is then scaled: with a dead zone of
  // 0.12, a deflection of 0.56 gives 0.44 / 0.88 = 0.5.
  const glm::vec2 axis = up / clamped * ((clamped - deadZone) / (1.0f - deadZone));
  Input::SetAxisSource("Horizontal", "joystick", axis.x);
  Input::SetAxisSource("Vertical", "joystick", axis.y);
}

void Joystick::Release() {
  value_ = glm::vec2(0.0f);
  Input::SetAxisSource("Horizontal", "joystick", 0.0f);
  Input::SetAxisSource("Vertical", "joystick", 0.0f);
}

// A joystick disabled in mid-drag must not leave its axes deflected.
void Joystick::OnDisable() { Release(); }

}  // namespace kf
