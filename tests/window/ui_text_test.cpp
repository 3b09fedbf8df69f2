// Text laid out in its box: it shrinks or is cut with "…", and never sticks out, whatever the
// language's label is. Measured with a stand-in font whose every character is half as wide as
// it is high, so the expected sizes can be worked out by hand.
#include <gtest/gtest.h>

#include "engine/ui/TextLayout.h"

namespace kf {
namespace {

size_t Characters(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

float HalfWidthFont(const std::string& text, float size, bool) {
  return 0.5f * size * static_cast<float>(Characters(text));
}

std::string LineText(const TextLine& line) {
  std::string s;
  for (const TextPiece& p : line.pieces) s += p.text;
  return s;
}

bool EndsWithEllipsis(const std::string& s) { return s.size() >= 3 && s.compare(s.size() - 3, 3, "\u2026") == 0; }

struct FitCase {
  const char* what;
  std::string text;
  glm::vec2 box;
  TextFit fit;
  float minScale;
  float scaleLo, scaleHi;  // the size drawn, as a part of 20 px
  size_t lines;
  bool cut;
};

TEST(TextLayoutTest, LongLabelsShrinkOrAreCutAndNeverLeaveTheirBox) {
  // One 20 px line is 23.6 px high; each character 10 px wide.
  const std::string longLabel = "Collect your daily reward now";  // 29 characters: 290 px
  const std::vector<FitCase> cases = {
      {"fits as it is", "Play", {200, 30}, TextFit::Shrink, 0.5f, 1, 1, 1, false},
      {"shrinks onto one line", longLabel, {200, 30}, TextFit::Shrink, 0.3f, 0.66f, 200.0f / 290, 1, false},
      {"wraps at full size when there is room", longLabel, {200, 60}, TextFit::Shrink, 0.3f, 1, 1, 2, false},
      {"shrinks no further than its minimum, then cuts", longLabel, {200, 30}, TextFit::Shrink, 0.9f, 0.9f, 0.9f, 1,
       true},
      {"keeps its size and cuts", longLabel, {200, 30}, TextFit::Ellipsis, 0.3f, 1, 1, 1, true},
      {"cuts the last line that fits", longLabel + " or tomorrow", {120, 50}, TextFit::Ellipsis, 0.3f, 1, 1, 2, true},
      {"one word too long for the box", "Superkalifragilistisch", {150, 30}, TextFit::Ellipsis, 0.3f, 1, 1, 1, true},
      {"a box lower than a line: one line, shrunk to it", longLabel, {100, 12}, TextFit::Ellipsis, 0.3f,
       12 / 23.6f - 0.001f, 12 / 23.6f + 0.001f, 1, true},
      {"accented letters are cut whole", "Äußerst schöne Drachenschnüre", {120, 30}, TextFit::Ellipsis, 0.3f, 1, 1,
       1, true},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<RichRun> runs{{c.text, glm::vec4(1), 20, false}};
    const FittedText fitted = FitText(runs, 20, c.box.x, c.box.y, c.fit, c.minScale, HalfWidthFont);
    EXPECT_GE(fitted.scale, c.scaleLo);
    EXPECT_LE(fitted.scale, c.scaleHi);
    EXPECT_EQ(fitted.lines.size(), c.lines);
    EXPECT_EQ(fitted.cut, c.cut);
    EXPECT_LE(fitted.height(), c.box.y + 0.01f);
    for (const TextLine& line : fitted.lines) {
      EXPECT_LE(line.width, c.box.x + 0.01f) << LineText(line);
      EXPECT_NEAR(line.width, HalfWidthFont(LineText(line), 20 * fitted.scale, false), 0.01f) << LineText(line);
    }
    ASSERT_FALSE(fitted.lines.empty());
    const std::string last = LineText(fitted.lines.back());
    EXPECT_EQ(EndsWithEllipsis(last), c.cut) << last;
    if (c.cut) {
      EXPECT_GT(Characters(last), 1u) << "as much of the text as fits is kept";
    }
  }
}

TEST(TextLayoutTest, RichRunsKeepTheirStylesWhenShrunk) {
  const std::vector<RichRun> runs{{"Buy ", glm::vec4(1), 20, false}, {"12500", glm::vec4(1, 0, 0, 1), 40, true}};
  const FittedText fitted = FitText(runs, 20, 100, 50, TextFit::Shrink, 0.2f, HalfWidthFont);
  ASSERT_EQ(fitted.lines.size(), 1u);
  ASSERT_EQ(fitted.lines[0].pieces.size(), 3u);
  const TextPiece& price = fitted.lines[0].pieces[2];
  EXPECT_TRUE(price.bold);
  EXPECT_FLOAT_EQ(price.size, 40 * fitted.scale) << "the big run stays twice the size of the small one";
  EXPECT_LE(fitted.lines[0].width, 100.01f);
}

}  // namespace
}  // namespace kf
