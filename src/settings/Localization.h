#pragma once
// The language texts: one file per language in assets/languages ("English.txt", ...), lines of
// `key=value` ("\n" in a value is a line break; lines starting with "#" and lines without "="
// are ignored). Every text a player sees is looked up here by its key.
//
//   title->text = Localization::Text("settings.title");
//
// The chosen language is the settings store's "_language" (one of KnownLanguages(); any other
// name falls back to the default language, so a stored name never reaches a file path). The
// texts are read again whenever a scene starts, so reloading the menu after a change of language
// shows the new one. A key the chosen language lacks shows the default language's text, and a key
// no file has shows the key itself (each logged once per scene).
#include <map>
#include <string>
#include <vector>

namespace kf {

/// The entries of one language file: key to text.
using LanguageTexts = std::map<std::string, std::string>;

class Localization {
 public:
  /// The languages the game ships, in the order the language drop-down lists them.
  static const std::vector<std::string>& KnownLanguages();
  /// The language used when none is chosen or the chosen one is unknown.
  static const std::string& DefaultLanguage();
  /// The folder of the language files: the game's assets, unless UseFolder gave another.
  static std::string Folder();
  /// Reads this engine's language files from `folder` from the next look-up on ("" for the game's
  /// own): a translator trying a file, a test with files of its own.
  static void UseFolder(const std::string& folder);

  /// The text of `key` in the chosen language (see above).
  static std::string Text(const std::string& key);
  /// The same, but `fallback` (the English text written in the code) when no language file has
  /// the key yet.
  static std::string Text(const std::string& key, const std::string& fallback);
  /// The language the texts of this scene are in.
  static std::string CurrentLanguage();
  /// The language's own name for itself ("Português"), for the drop-down; the file name when its
  /// file does not say.
  static std::string NativeName(const std::string& language);

  /// Reads one known language's file; empty (with a log line) for an unknown name or a missing file.
  static LanguageTexts Load(const std::string& language);
  /// The entries of a language file's text. `source` names the file in log lines. A byte-order
  /// mark is skipped; a repeated key keeps its first text; a line that is not UTF-8 is left out.
  static LanguageTexts Parse(const std::string& text, const std::string& source);
};

/// Localization::Text, short for the scene builders' many labels.
inline std::string Tr(const std::string& key) { return Localization::Text(key); }

}  // namespace kf
