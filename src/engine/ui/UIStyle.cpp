#include "engine/ui/UIStyle.h"

namespace kf {

const UIStyle& UIStyle::Default() {
  static const UIStyle style;
  return style;
}

glm::vec4 UIStyle::Darken(glm::vec4 c, float factor) { return {c.r * factor, c.g * factor, c.b * factor, c.a}; }

glm::vec4 UIStyle::Greyed(glm::vec4 c) {
  const float grey = 0.3f * c.r + 0.55f * c.g + 0.15f * c.b;
  const glm::vec4 flat{grey, grey, grey, c.a};
  // Keep a hint of the colour so a greyed button still reads as the same button.
  return glm::mix(flat, c, 0.2f) * glm::vec4(0.92f, 0.92f, 0.92f, Default().disabledAlpha);
}

}  // namespace kf
