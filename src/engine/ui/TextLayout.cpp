#include "engine/ui/TextLayout.h"

#include <algorithm>

namespace kf {
namespace {
constexpr const char* kEllipsis = "\u2026";
// Widths and heights are sums of floats; a hair's breadth over still fits.
constexpr float kSlack = 0.01f;
constexpr int kShrinkSteps = 8;

std::vector<TextPiece> Pieces(const std::vector<RichRun>& runs, float scale, const MeasureText& measure) {
  std::vector<TextPiece> pieces;
  for (const RichRun& run : runs) {
    const float size = run.size * scale;
    size_t i = 0;
    while (i < run.text.size()) {
      const char c = run.text[i];
      size_t end = i + 1;
      if (c != ' ' && c != '\n')
        while (end < run.text.size() && run.text[end] != ' ' && run.text[end] != '\n') ++end;
      TextPiece p{run.text.substr(i, end - i), run.color, size, run.bold, c == ' ', c == '\n', 0.0f};
      if (!p.newline) p.width = measure(p.text, size, run.bold);
      pieces.push_back(std::move(p));
      i = end;
    }
  }
  return pieces;
}

void DropTrailingSpaces(TextLine& line) {
  while (!line.pieces.empty() && line.pieces.back().space) {
    line.width -= line.pieces.back().width;
    line.pieces.pop_back();
  }
}

/// Lines no wider than `maxWidth`, except where a single word is wider.
std::vector<TextLine> BreakLines(const std::vector<TextPiece>& pieces, float maxWidth, float emptyHeight) {
  std::vector<TextLine> lines(1);
  for (const TextPiece& p : pieces) {
    TextLine* line = &lines.back();
    if (p.newline || (!p.space && line->width + p.width > maxWidth + kSlack && line->width > 0)) {
      DropTrailingSpaces(*line);
      lines.emplace_back();
      line = &lines.back();
      if (p.newline) continue;
    }
    if (p.space && line->pieces.empty() && lines.size() > 1) continue;  // no leading blanks
    line->pieces.push_back(p);
    line->width += p.width;
  }
  for (TextLine& l : lines) {
    l.height = emptyHeight;
    for (const TextPiece& p : l.pieces) l.height = std::max(l.height, p.size * kLineSpacing);
  }
  return lines;
}

FittedText LayOut(const std::vector<RichRun>& runs, float baseSize, float width, float scale,
                  const MeasureText& measure) {
  FittedText fitted;
  fitted.scale = scale;
  fitted.lines = BreakLines(Pieces(runs, scale, measure), width, baseSize * scale * kLineSpacing);
  return fitted;
}

bool Fits(const FittedText& text, float width, float height) {
  if (text.height() > height + kSlack) return false;
  return std::all_of(text.lines.begin(), text.lines.end(),
                     [&](const TextLine& l) { return l.width <= width + kSlack; });
}

void RemoveLastCharacter(std::string& s) {
  size_t cut = s.size() - 1;
  while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;  // whole characters
  s.erase(cut);
}

/// Cuts the line from its end until it and an ellipsis fit in `width`, then adds the ellipsis.
void Ellipsize(TextLine& line, float width, const MeasureText& measure) {
  if (line.pieces.empty()) return;
  TextPiece mark = line.pieces.back();
  mark.text = kEllipsis;
  mark.space = mark.newline = false;
  mark.width = measure(mark.text, mark.size, mark.bold);
  while (!line.pieces.empty() && line.width + mark.width > width + kSlack) {
    TextPiece& last = line.pieces.back();
    line.width -= last.width;
    if (last.space || last.text.size() <= 1) {
      line.pieces.pop_back();
      continue;
    }
    RemoveLastCharacter(last.text);
    last.width = last.text.empty() ? 0.0f : measure(last.text, last.size, last.bold);
    line.width += last.width;
    if (last.text.empty()) line.pieces.pop_back();
  }
  DropTrailingSpaces(line);
  if (line.width + mark.width > width + kSlack) return;  // not even the mark fits: nothing is drawn
  line.pieces.push_back(mark);
  line.width += mark.width;
}

/// Keeps the lines that fit in the height (at least one) and cuts every line that is too wide,
/// and the last kept one when lines were left out.
void Cut(FittedText& text, float width, float height, const MeasureText& measure) {
  float used = 0;
  size_t kept = 0;
  while (kept < text.lines.size() && (kept == 0 || used + text.lines[kept].height <= height + kSlack))
    used += text.lines[kept++].height;
  const bool dropped = kept < text.lines.size();
  text.lines.resize(kept);
  for (size_t i = 0; i < kept; ++i) {
    TextLine& line = text.lines[i];
    if (line.width > width + kSlack || (dropped && i + 1 == kept)) {
      Ellipsize(line, width, measure);
      text.cut = true;
    }
  }
}
}  // namespace

float FittedText::height() const {
  float total = 0;
  for (const TextLine& l : lines) total += l.height;
  return total;
}

FittedText FitText(const std::vector<RichRun>& runs, float baseSize, float width, float height, TextFit fit,
                   float minScale, const MeasureText& measure) {
  FittedText whole = LayOut(runs, baseSize, width, 1.0f, measure);
  if (Fits(whole, width, height)) return whole;
  float scale = 1.0f;
  if (fit == TextFit::Shrink) {
    float lo = std::clamp(minScale, 0.01f, 1.0f), hi = 1.0f;
    FittedText smallest = LayOut(runs, baseSize, width, lo, measure);
    if (Fits(smallest, width, height)) {
      // The largest size that fits: lines break differently at every size, so search for it.
      for (int i = 0; i < kShrinkSteps; ++i) {
        const float mid = (lo + hi) * 0.5f;
        FittedText tried = LayOut(runs, baseSize, width, mid, measure);
        if (Fits(tried, width, height)) {
          lo = mid;
          smallest = std::move(tried);
        } else {
          hi = mid;
        }
      }
      return smallest;
    }
    scale = lo;
  } else if (!whole.lines.empty() && whole.lines.front().height > height) {
    scale = std::max(0.01f, height / whole.lines.front().height);  // one line, at least, in the height
  }
  FittedText cut = scale == 1.0f ? std::move(whole) : LayOut(runs, baseSize, width, scale, measure);
  Cut(cut, width, height, measure);
  return cut;
}

}  // namespace kf
