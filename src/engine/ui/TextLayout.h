#pragma once
// Styled runs laid out in a box: broken into lines at spaces, then shrunk or cut with "…" so that
// no line sticks out of the box, whatever the language's text is. Measuring is passed in, so the
// same layout serves the drawing (with the real fonts) and the tests.
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/RichText.h"
#include "engine/ui/UI.h"

namespace kf {

/// A word, a space or a line break of one style, measured.
struct TextPiece {
  std::string text;
  glm::vec4 color{1.0f};
  /// Pixels.
  float size = 0.0f;
  bool bold = false;
  bool space = false, newline = false;
  float width = 0.0f;
};

struct TextLine {
  std::vector<TextPiece> pieces;
  float width = 0.0f, height = 0.0f;
};

struct FittedText {
  std::vector<TextLine> lines;
  /// The size drawn, as a part of the size asked for.
  float scale = 1.0f;
  /// Some of the text did not fit and was cut, ending in "…".
  bool cut = false;
  float height() const;
};

/// Width in pixels of `text` drawn `size` pixels high.
using MeasureText = std::function<float(const std::string& text, float size, bool bold)>;

/// A line is this many times its tallest run.
constexpr float kLineSpacing = 1.18f;

/// Lays `runs` (sizes in pixels; `baseSize` for empty lines) out in `width` x `height` pixels:
/// shrunk down to `minScale` of their size, or with `TextFit::Ellipsis` only as far as one line
/// needs, and cut with "…" where that is not enough.
FittedText FitText(const std::vector<RichRun>& runs, float baseSize, float width, float height, TextFit fit,
                   float minScale, const MeasureText& measure);

}  // namespace kf
