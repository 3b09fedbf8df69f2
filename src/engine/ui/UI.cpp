/*
 * Places widgets on the screen and holds the state of the interactive ones. Layout goes from the
 * parent's rectangle to the child's, with reference pixels scaled uniformly. Setters store the new
 * value before telling the handlers, and they call a copy of the handler list.
 */
#include "engine/ui/UI.h"

#include <algorithm>

#include "engine/ui/ToggleGroup.h"

namespace kf {
namespace {
// Counts the bytes that begin a character, so a two-byte letter counts once.
size_t Utf8Length(const std::string& s) {
  size_t n = 0;
  for (unsigned char ch : s)
    if ((ch & 0xC0) != 0x80) ++n;
  return n;
}
}  // namespace

float Widget::ScaleFor(float screenWidth, float screenHeight) {
  // The smaller ratio keeps the reference area on screen: 1920 x 1440 gives min(1.5, 2) = 1.5.
  return std::min(screenWidth / kReferenceWidth, screenHeight / kReferenceHeight);
}

ScreenRect Widget::RectIn(const ScreenRect& parent, float pixelsPerUnit) const {
  ScreenRect r;
  if (stretchX) {
    r.x = parent.x + margin * pixelsPerUnit;
    r.w = std::max(0.0f, parent.w - 2 * margin * pixelsPerUnit);
  } else {
    r.w = size.x * pixelsPerUnit;
    // Centred in a parent 1280 wide at scale 1, a width of 100 starts at 640 - 50 = 590.
    r.x = parent.x + parent.w * anchor.x + offset.x * pixelsPerUnit - r.w * pivot.x;
  }
  if (stretchY) {
    r.y = parent.y + margin * pixelsPerUnit;
    r.h = std::max(0.0f, parent.h - 2 * margin * pixelsPerUnit);
  } else {
    r.h = size.y * pixelsPerUnit;
    r.y = parent.y + parent.h * anchor.y + offset.y * pixelsPerUnit - r.h * pivot.y;
  }
  return r;
}

ScreenRect Widget::ScreenRectOn(float screenWidth, float screenHeight) const {
  ScreenRect parent{0, 0, screenWidth, screenHeight};
  // Parents without a widget are skipped; the nearest one with a widget works out its own
  // rectangle the same way.
  for (Transform* t = transform().parent(); t; t = t->parent()) {
    if (auto* w = t->gameObject().GetComponent<Widget>()) {
      parent = w->ScreenRectOn(screenWidth, screenHeight);
      break;
    }
  }
  return RectIn(parent, ScaleFor(screenWidth, screenHeight));
}

bool Button::Click() {
  if (!interactable) return false;
  auto handlers = onClick;  // a handler may change the list
  for (auto& h : handlers)
    if (h) h();
  return true;
}

void HoldButton::Press() {
  if (!interactable || held_) return;
  held_ = true;
  auto handlers = onHold;
  for (auto& h : handlers)
    if (h) h(true);
}

void HoldButton::Release() {
  // Does not ask for interactable, so a control disabled while held still reports its release.
  if (!held_) return;
  held_ = false;
  auto handlers = onHold;
  for (auto& h : handlers)
    if (h) h(false);
}

void HoldButton::OnDisable() { Release(); }

void Slider::SetValue(float v) {
  float clamped = std::clamp(v, minValue, maxValue);
  if (clamped == value_) return;
  value_ = clamped;
  auto handlers = onValueChanged;
  for (auto& h : handlers)
    if (h) h(value_);
}

void Slider::SetValueWithoutNotify(float v) { value_ = std::clamp(v, minValue, maxValue); }

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  ToggleGroup* g = group();
  // An exclusive choice keeps one option: tapping the chosen one again leaves it chosen.
  if (!on && g && !g->allowSwitchOff) return;
  // The others go off first, so their handlers run before this toggle counts as on.
  if (on && g) g->TurnOthersOff(*this);
  Switch(on);
}

void Toggle::Switch(bool on) {
  isOn_ = on;
  auto handlers = onValueChanged;
  for (auto& h : handlers)
    if (h) h(isOn_);
}

void Toggle::SetGroup(ToggleGroup* group) {
  // Joining the same group again moves the toggle to the end of its order.
  if (ToggleGroup* old = this->group()) old->Remove(*this);
  group_ = group;
  if (!group) return;
  group->Add(*this);
  if (isOn_) group->TurnOthersOff(*this);
}

void Toggle::OnDestroy() { SetGroup(nullptr); }

void Dropdown::SetValue(int index) {
  // With no options the upper bound would be -1, below the lower one, which std::clamp does not
  // allow.
  if (options.empty()) return;
  index = std::clamp(index, 0, static_cast<int>(options.size()) - 1);
  if (index == value_) return;
  value_ = index;
  auto handlers = onValueChanged;
  for (auto& h : handlers)
    if (h) h(value_);
}

void InputField::Type(const std::string& typed) {
  std::string next = text;
  for (size_t i = 0; i < typed.size();) {
    unsigned char lead = static_cast<unsigned char>(typed[i]);
    // The lead byte gives the character's length; a byte that fits no pattern is taken alone, so
    // the loop still advances.
    size_t len = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    if (characterLimit > 0 && Utf8Length(next) >= static_cast<size_t>(characterLimit)) break;
    next += typed.substr(i, len);
    i += len;
  }
  // However many characters were typed, the handlers hear of one change.
  SetText(next);
}

void InputField::SetText(const std::string& value) {
  if (value == text) return;
  text = value;
  auto handlers = onValueChanged;
  for (auto& h : handlers)
    if (h) h(text);
}

}  // namespace kf
