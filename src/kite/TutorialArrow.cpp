/*
 * Places an arrow beside its parent control and keeps it bobbing. The side is chosen once, on
 * enabling, from where the control's centre falls on the reference screen; that choice leaves a
 * rest offset and a direction, from which each update computes the arrow's position.
 */
#include "kite/TutorialArrow.h"

#include <cmath>

#include "engine/scene/Log.h"
#include "engine/scene/Time.h"
#include "engine/ui/UI.h"

namespace kf {
namespace {
constexpr float kTwoPi = 6.2831853f;
}  // namespace

void TutorialArrow::OnEnable() {
  Transform* parent = transform().parent();
  const Widget* control = parent ? parent->gameObject().GetComponent<Widget>() : nullptr;
  if (!control) {
    Log::Warning("TutorialArrow: not under a control; it points at nothing");
    return;
  }
  StandBeside(*control);
}

void TutorialArrow::StandBeside(const Widget& control) {
  auto* self = GetComponent<Widget>();
  if (!self) return;
  const glm::vec2 centre =
      control.ScreenRectOn(Widget::kReferenceWidth, Widget::kReferenceHeight).center();
  const bool leftHalf = centre.x < Widget::kReferenceWidth * 0.5f;
  const bool topHalf = centre.y < Widget::kReferenceHeight * 0.5f;
  // The left half is tested first, so a control in the top left gets the arrow on its right, not
  // below.
  side_ = leftHalf ? Side::Right : topHalf ? Side::Below : Side::Left;
  float pointing = 0.0f;  // degrees clockwise from pointing down
  switch (side_) {
    case Side::Right:
      self->anchor = {1.0f, 0.5f};
      self->pivot = {0.0f, 0.5f};
      // Anchor and pivot put the facing edges together, so the offset is the space between them.
      // Resting at gap + bob, 18 by default, leaves 10 at the closest swing.
      rest_ = {gap + bob, 0.0f};
      toward_ = {-1.0f, 0.0f};
      pointing = 90.0f;
      break;
    case Side::Below:
      self->anchor = {0.5f, 1.0f};
      self->pivot = {0.5f, 0.0f};
      rest_ = {0.0f, gap + bob};
      toward_ = {0.0f, -1.0f};
      pointing = 180.0f;
      break;
    case Side::Left:
      self->anchor = {0.0f, 0.5f};
      self->pivot = {1.0f, 0.5f};
      rest_ = {-gap - bob, 0.0f};
      toward_ = {1.0f, 0.0f};
      pointing = 270.0f;
      break;
  }
  self->offset = rest_;
  if (Widget* turning = shape.get()) turning->rotation = pointing;
}

void TutorialArrow::Update() {
  auto* self = GetComponent<Widget>();
  if (!self) return;
  // Runs smoothly from 0 at rest to 1 nearest the control and back.
  const float swing = 0.5f - 0.5f * std::cos(static_cast<float>(Time::time()) * bobsPerSecond * kTwoPi);
  // Computed from the fixed rest offset, so frame steps never add up to drift.
  self->offset = rest_ + toward_ * (bob * swing);
}

}  // namespace kf
