#pragma once
// Reads a JSON object from a file member by member, so that one value that cannot be read (a
// number out of range, a text with invalid UTF-8) costs only its own member, and hostile nesting
// is refused before anything is built from it.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace kf {

struct JsonMember {
  std::string key;  // decoded; empty when the key cannot be read
  bool keyReadable = true;
  /// The value; discarded when its text cannot be read.
  nlohmann::ordered_json value;
  /// "string", "number", "boolean", "null", "array", "object" or "token": what the value's text
  /// starts as, for log lines (which never show a value read from a file).
  const char* kind = "token";
  bool readable() const { return !value.is_discarded(); }
};

/// Appends the members of the object in `text` in file order (duplicates included). False, with
/// `error` saying why, when the text is not one object, its structure is broken, or a value is
/// nested deeper than `maxDepth`; `members` is then left as it was.
bool ReadJsonObject(std::string_view text, std::vector<JsonMember>& members, std::string& error,
                    int maxDepth = 64);

}  // namespace kf
