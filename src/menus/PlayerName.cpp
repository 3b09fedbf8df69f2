/*
 * Turns typed bytes into a displayable name in one pass. CleanPlayerName walks the text through
 * Decode, keeps each wanted character as its own string, then trims, cuts and joins. Working on
 * whole characters means the limit never splits a multi-byte one.
 */
#include "menus/PlayerName.h"

#include <cstdint>
#include <vector>

namespace kf {
namespace {

/// One character decoded from UTF-8, with its bytes; `valid` is false for a broken sequence
/// (which then covers one byte).
struct Utf8Char {
  // These defaults are the failure result: the caller drops one byte and tries again at the next.
  uint32_t code = 0;
  size_t length = 1;
  bool valid = false;
};

Utf8Char Decode(const std::string& s, size_t at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(at);
  Utf8Char c;
  if (lead < 0x80) return {lead, 1, true};
  const size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                        : lead >= 0xE0 && lead <= 0xEF ? 3
                        : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                       : 0;
  if (length == 0 || at + length > s.size()) return c;
  // Keeps the lead byte's payload bits: for length 3 the mask is 0x0F, so 0xE2 gives 2.
  uint32_t code = lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return c;
    code = (code << 6) | (byte(at + i) & 0x3F);
  }
  const uint32_t least[5] = {0, 0, 0x80, 0x800, 0x10000};
  // Rejects overlong forms, surrogates and values beyond Unicode.
  if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return c;
  return {code, length, true};
}

/// Control characters (C0, delete, C1) and the line and paragraph separators.
bool Unwanted(uint32_t code) {
  return code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0x2028 || code == 0x2029;
}

void TrimSpaces(std::vector<std::string>& chars) {
  while (!chars.empty() && chars.back() == " ") chars.pop_back();
  size_t first = 0;
  while (first < chars.size() && chars[first] == " ") ++first;
  chars.erase(chars.begin(), chars.begin() + static_cast<long>(first));
}

}  // namespace

std::string CleanPlayerName(const std::string& typed) {
  std::vector<std::string> chars;
  for (size_t at = 0; at < typed.size();) {
    const Utf8Char c = Decode(typed, at);
    if (c.valid && !Unwanted(c.code)) chars.push_back(typed.substr(at, c.length));
    at += c.length;
  }
  TrimSpaces(chars);
  if (chars.size() > kPlayerNameLimit) chars.resize(kPlayerNameLimit);
  // The cut can expose a space as the new last character, so the ends are trimmed again.
  TrimSpaces(chars);
  std::string name;
  for (const std::string& c : chars) name += c;
  return name;
}

}  // namespace kf
