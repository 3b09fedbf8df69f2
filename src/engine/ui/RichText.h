#pragma once
// Rich text as the widgets show it: <b>, <i>, <color=#rrggbb[aa]> (or a colour name) and <size=N>
// split a text into runs of one style. Anything that is not a known, well-formed tag stays text.
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace kf {

struct RichRun {
  std::string text;
  glm::vec4 color{1.0f};
  float size = 0.0f;
  bool bold = false;
};

/// Splits `text` into styled runs starting from the given colour, size and weight.
std::vector<RichRun> ParseRichText(const std::string& text, glm::vec4 color, float size, bool bold);
/// Reads "#rgb", "#rrggbb", "#rrggbbaa" or a basic colour name; false when it is none of these.
bool ParseRichColor(const std::string& value, glm::vec4& out);

}  // namespace kf
