/*
 * Reads a JSON object in two passes. The first walks the text with a cursor and cuts it into raw
 * key and value slices, checking only structure: strings that close, brackets that pair,
 * separators and nesting depth. The second hands each slice to the JSON library on its own, so a
 * slice it rejects spoils one member and not the rest. Decoding starts only after the whole text
 * has been split.
 */
#include "engine/storage/JsonObjectReader.h"

#include "engine/scene/Log.h"

namespace kf {
namespace {
using Json = nlohmann::ordered_json;

/// A position in the text; every step is a loop, never a recursion, whatever the input holds.
struct Cursor {
  std::string_view text;
  size_t pos = 0;

  // A backslash as the last character carries SkipString one past the end, so this needs >= and
  // not ==.
  bool AtEnd() const { return pos >= text.size(); }
  // The '\0' at the end matches no bracket, quote or separator, so callers fail there without a
  // separate test.
  char Peek() const { return AtEnd() ? '\0' : text[pos]; }
  void SkipSpace() {
    while (!AtEnd() && (text[pos] == ' ' || text[pos] == '\t' || text[pos] == '\n' || text[pos] == '\r')) ++pos;
  }
};

bool EndsScalar(char c) { return c == ',' || c == '}' || c == ']' || c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

/// Moves past a string that starts at the cursor; false when it never closes.
bool SkipString(Cursor& c) {
  for (++c.pos; c.pos < c.text.size(); ++c.pos) {
    // Steps over the escaped character too, so \" does not close the string.
    if (c.text[c.pos] == '\\') ++c.pos;
    else if (c.text[c.pos] == '"') {
      ++c.pos;
      return true;
    }
  }
  return false;
}

/// Moves past the array or object that starts at the cursor, checking that brackets pair up.
bool SkipContainer(Cursor& c, int maxDepth, std::string& error) {
  std::string closers;  // the closing bracket of every container still open
  while (!c.AtEnd()) {
    const char ch = c.Peek();
    if (ch == '"') {
      if (!SkipString(c)) break;
      continue;
    }
    if (ch == '[' || ch == '{') {
      // The object around the members is not counted: with maxDepth 2, [[1]] passes and the third
      // bracket of [[[1]]] is refused.
      if (static_cast<int>(closers.size()) == maxDepth) {
        error = Str("a value is nested deeper than ", maxDepth, " levels");
        return false;
      }
      closers.push_back(ch == '[' ? ']' : '}');
    } else if (ch == ']' || ch == '}') {
      // closers is never empty here: the first character is an opener, and the loop returns once
      // the last one closes.
      if (ch != closers.back()) {
        error = "its brackets do not pair up";
        return false;
      }
      closers.pop_back();
    }
    ++c.pos;
    if (closers.empty()) return true;
  }
  error = "a value never ends";
  return false;
}

bool SkipValue(Cursor& c, int maxDepth, std::string& error) {
  const char ch = c.Peek();
  if (ch == '"') {
    if (SkipString(c)) return true;
    error = "a text never ends";
    return false;
  }
  if (ch == '[' || ch == '{') return SkipContainer(c, maxDepth, error);
  // Takes any run of characters up to a delimiter: 1e999 or nonsense passes here and is left for
  // Decode to reject.
  const size_t start = c.pos;
  while (!c.AtEnd() && !EndsScalar(c.Peek())) ++c.pos;
  if (c.pos > start) return true;
  error = "a key has no value";
  return false;
}

const char* KindOf(char first) {
  switch (first) {
    case '"': return "string";
    case '[': return "array";
    case '{': return "object";
    case 't': case 'f': return "boolean";
    case 'n': return "null";
    default: return (first == '-' || (first >= '0' && first <= '9')) ? "number" : "token";
  }
}

JsonMember Decode(std::string_view key, std::string_view value) {
  JsonMember member;
  // The slice still has its quotes, so the library resolves the escapes; with exceptions off, a
  // failure yields a discarded value.
  Json decodedKey = Json::parse(key, nullptr, /*allow_exceptions=*/false);
  member.keyReadable = decodedKey.is_string();
  if (member.keyReadable) member.key = decodedKey.get<std::string>();
  member.value = Json::parse(value, nullptr, /*allow_exceptions=*/false);
  // front() needs a non-empty slice, which SkipValue guarantees.
  member.kind = KindOf(value.front());
  return member;
}

// Both are views into the caller's text, quotes included, and copy nothing.
struct RawMember {
  std::string_view key;
  std::string_view value;
};

bool Split(Cursor& c, std::vector<RawMember>& raw, std::string& error, int maxDepth) {
  c.SkipSpace();
  if (c.Peek() != '{') {
    error = "it is not a JSON object";
    return false;
  }
  ++c.pos;
  c.SkipSpace();
  if (c.Peek() == '}') ++c.pos;
  else
    for (;;) {
      const size_t keyStart = c.pos;
      if (c.Peek() != '"' || !SkipString(c)) {
        error = "a member has no key";
        return false;
      }
      RawMember member{c.text.substr(keyStart, c.pos - keyStart), {}};
      c.SkipSpace();
      if (c.Peek() != ':') {
        error = "a key has no value";
        return false;
      }
      ++c.pos;
      c.SkipSpace();
      const size_t valueStart = c.pos;
      if (!SkipValue(c, maxDepth, error)) return false;
      member.value = c.text.substr(valueStart, c.pos - valueStart);
      raw.push_back(member);
      c.SkipSpace();
      const char next = c.Peek();
      ++c.pos;
      if (next == '}') break;
      if (next != ',') {
        error = "its members are not separated by commas";
        return false;
      }
      // The loop now demands a key, so a trailing comma as in {"a":1,} is an error.
      c.SkipSpace();
    }
  c.SkipSpace();
  if (!c.AtEnd()) {
    error = "text follows the object";
    return false;
  }
  return true;
}
}  // namespace

bool ReadJsonObject(std::string_view text, std::vector<JsonMember>& members, std::string& error, int maxDepth) {
  Cursor cursor{text};
  std::vector<RawMember> raw;
  // Returning before the first push_back is what leaves members untouched on failure.
  if (!Split(cursor, raw, error, maxDepth)) return false;
  for (const RawMember& member : raw) members.push_back(Decode(member.key, member.value));
  return true;
}

}  // namespace kf
