/*
 * Scans the text once, gathering plain characters until a tag changes the style, then stores them
 * as a run in the style they were read under. ApplyTag works on a copy of the current style and on
 * stacks of the outer values, which closing tags restore. A refused tag leaves both unchanged and
 * its characters go into the text.
 */
#include "engine/ui/RichText.h"

#include <cstdlib>
#include <map>

namespace kf {
namespace {
struct Style {
  glm::vec4 color;
  float size;
  bool bold;
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool ParseSize(const std::string& value, float& out) {
  // The length limit keeps the number well within a long; only whole sizes from 1 to 1000 pass.
  if (value.empty() || value.size() > 6) return false;
  char* end = nullptr;
  long n = std::strtol(value.c_str(), &end, 10);
  if (*end != '\0' || n <= 0 || n > 1000) return false;
  out = static_cast<float>(n);
  return true;
}

void Append(std::vector<RichRun>& runs, const std::string& text, const Style& s) {
  if (text.empty()) return;
  // Joins neighbours of equal style, so "a<i>b</i>c" comes out as the single run "abc".
  if (!runs.empty() && runs.back().color == s.color && runs.back().size == s.size && runs.back().bold == s.bold) {
    runs.back().text += text;
    return;
  }
  runs.push_back({text, s.color, s.size, s.bold});
}

// One stack per tag kind, so a stray closing tag of another kind cannot unwind the wrong style.
struct Stacks {
  // Each entry is the value to return to, not the one the tag set.
  std::vector<glm::vec4> colors;
  std::vector<float> sizes;
  int bold = 0;
};

/// Applies the tag between '<' and '>' to the style; false when it is not a tag we know.
bool ApplyTag(const std::string& tag, const Style& base, Style& s, Stacks& stacks) {
  if (tag == "b") return ++stacks.bold, s.bold = true, true;
  if (tag == "/b") {
    if (stacks.bold == 0) return false;
    // Bold needs only a count: it lasts until the outermost tag closes, and a text that started
    // bold stays bold even then.
    s.bold = --stacks.bold > 0 || base.bold;
    return true;
  }
  if (tag == "i" || tag == "/i") return true;  // one upright font: italics are accepted and ignored
  if (tag.rfind("color=", 0) == 0) {
    glm::vec4 c;
    if (!ParseRichColor(tag.substr(6), c)) return false;
    // Saved only after the colour has parsed, so a malformed tag leaves nothing for a later
    // closing tag to pop.
    stacks.colors.push_back(s.color);
    s.color = c;
    return true;
  }
  if (tag == "/color") {
    if (stacks.colors.empty()) return false;
    s.color = stacks.colors.back();
    stacks.colors.pop_back();
    return true;
  }
  if (tag.rfind("size=", 0) == 0) {
    float size = 0;
    if (!ParseSize(tag.substr(5), size)) return false;
    stacks.sizes.push_back(s.size);
    s.size = size;
    return true;
  }
  if (tag == "/size") {
    if (stacks.sizes.empty()) return false;
    s.size = stacks.sizes.back();
    stacks.sizes.pop_back();
    return true;
  }
  return false;
}
}  // namespace

// Accepts one pair of double quotes around the value, and matches names in lower case only. `out`
// is written only on success.
bool ParseRichColor(const std::string& raw, glm::vec4& out) {
  std::string value = raw;
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
  static const std::map<std::string, glm::vec4> kNames = {
      {"white", {1, 1, 1, 1}},      {"black", {0, 0, 0, 1}},       {"red", {1, 0, 0, 1}},
      {"green", {0, 0.5f, 0, 1}},   {"blue", {0, 0, 1, 1}},        {"yellow", {1, 0.92f, 0.016f, 1}},
      {"orange", {1, 0.65f, 0, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"cyan", {0, 1, 1, 1}},
  };
  if (auto it = kNames.find(value); it != kNames.end()) return out = it->second, true;
  if (value.empty() || value[0] != '#') return false;
  std::string hex = value.substr(1);
  // Doubles each digit of the short form: "f80" becomes "ff8800".
  if (hex.size() == 3) hex = {hex[0], hex[0], hex[1], hex[1], hex[2], hex[2]};
  if (hex.size() != 6 && hex.size() != 8) return false;
  // Alpha stays 1 when only six digits are given.
  float channels[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < hex.size(); i += 2) {
    int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
    if (hi < 0 || lo < 0) return false;
    channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}

std::vector<RichRun> ParseRichText(const std::string& text, glm::vec4 color, float size, bool bold) {
  const Style base{color, size, bold};
  Style s = base;
  Stacks stacks;
  std::vector<RichRun> runs;
  std::string pending;
  size_t i = 0;
  while (i < text.size()) {
    size_t close = text[i] == '<' ? text.find('>', i + 1) : std::string::npos;
    if (close != std::string::npos) {
      // The tag is tried on a copy because the pending text must still be stored with the old
      // style.
      Style next = s;
      if (ApplyTag(text.substr(i + 1, close - i - 1), base, next, stacks)) {
        Append(runs, pending, s);
        pending.clear();
        s = next;
        i = close + 1;
        continue;
      }
    }
    // A refused tag gives up only its '<' and the scan resumes at the next character, so in
    // "<<b>x" the first '<' is text and "<b>" still works.
    pending += text[i++];
  }
  // Stores the text after the last tag; tags left open simply last to the end, and an empty text
  // gives no runs.
  Append(runs, pending, s);
  return runs;
}

}  // namespace kf
