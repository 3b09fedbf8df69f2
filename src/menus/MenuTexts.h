#pragma once
// Every text the menu shows a player, by key, with its English wording: one table, so the words
// can be looked up in the player's language in one place.
#include <string>
#include <utility>
#include <vector>

namespace kf {

/// The menu's text for `key` in the player's language (the language files' "menu.KEY", else the
/// English of the table); an unknown key is logged and shows as the key itself.
std::string MenuText(const std::string& key);
/// The menu's text for `key` with `value` in place of its "{0}" (a number, a name).
std::string MenuTextWith(const std::string& key, const std::string& value);
/// The whole table: key and English wording, in the order the menu uses them.
const std::vector<std::pair<std::string, std::string>>& MenuTextTable();

}  // namespace kf
