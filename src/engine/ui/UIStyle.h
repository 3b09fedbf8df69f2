#pragma once
// The look of the game's UI in one place: colours, corner radii, shadows and the button lip of a
// touch-first mobile game. The widget drawing reads it; nothing else depends on it.
#include <glm/glm.hpp>

namespace kf {

struct UIStyle {
  /// Face of a button whose tint was left white (the default): the game's warm accent.
  glm::vec4 buttonFace{1.0f, 0.478f, 0.235f, 1.0f};
  glm::vec4 buttonLabel{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec4 textShadow{0.0f, 0.0f, 0.0f, 0.35f};
  glm::vec4 disabledFace{0.62f, 0.62f, 0.64f, 1.0f};
  glm::vec4 dim{0.02f, 0.03f, 0.08f, 0.58f};
  glm::vec4 shadow{0.05f, 0.04f, 0.1f, 0.22f};
  glm::vec4 track{0.16f, 0.13f, 0.22f, 0.35f};
  glm::vec4 fieldFace{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec4 fieldText{0.17f, 0.13f, 0.2f, 1.0f};
  glm::vec4 placeholder{0.55f, 0.52f, 0.58f, 1.0f};
  glm::vec4 toggleOn{0.36f, 0.78f, 0.35f, 1.0f};
  glm::vec4 toggleOff{0.7f, 0.7f, 0.74f, 1.0f};
  glm::vec4 knob{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec4 overlayFace{0.05f, 0.05f, 0.1f, 0.7f};
  glm::vec4 overlayText{0.85f, 1.0f, 0.85f, 1.0f};

  /// Height of the darker lip under a raised button, in reference pixels.
  float buttonLip = 7.0f;
  /// A pressed button shrinks to this scale and darkens by this factor.
  float pressedScale = 0.94f;
  float pressedDarken = 0.82f;
  /// A greyed-out control keeps this much of its alpha.
  float disabledAlpha = 0.7f;
  /// Offset and spread of the soft shadow under floating panels, reference pixels.
  float shadowOffset = 8.0f;
  float shadowSpread = 10.0f;
  float fieldBorder = 3.0f;

  /// The one style the window draws with.
  static const UIStyle& Default();
  /// The colour scaled by `factor` (alpha kept).
  static glm::vec4 Darken(glm::vec4 c, float factor);
  /// Mixed towards grey for a control that cannot be used.
  static glm::vec4 Greyed(glm::vec4 c);
};

}  // namespace kf
