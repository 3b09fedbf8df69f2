#pragma once
// The player's name as the menu takes it from the name field and shows it: one line of plain text.
#include <cstddef>
#include <string>

namespace kf {

/// The most characters a name keeps.
constexpr size_t kPlayerNameLimit = 16;

/// The typed name made fit to keep and show: control characters, line breaks and bytes that are
/// not UTF-8 removed, spaces trimmed at both ends, cut to `kPlayerNameLimit` whole characters. A
/// name of only spaces comes back empty.
std::string CleanPlayerName(const std::string& typed);

}  // namespace kf
