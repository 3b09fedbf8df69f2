#pragma once
// Files in the per-user data folder: whole-file text read and crash-safe replace.
#include <string>

namespace kf {

class Storage {
 public:
  /// The current engine's data folder: --data-dir when given, otherwise the platform's per-user
  /// folder.
  static const std::string& DataDir();
  static void SetDataDir(const std::string& dir);
  /// Makes `dir` (the platform's folder when empty) this process's data folder: creates it, makes
  /// sure it is a folder, and holds its lock file for the life of the process, so that a second
  /// game cannot write the same files. False, with one line in `error`, when the folder cannot be
  /// used or another running game holds it.
  static bool ClaimDataDir(const std::string& dir, std::string& error);
  /// The folder joined with a file name.
  static std::string PathFor(const std::string& fileName);

  /// Whether `path` is a regular file.
  static bool Exists(const std::string& path);
  /// Whether anything at all (a file, a folder, a dangling link) is at `path`; false too when the
  /// path cannot be looked at (a name too long, a folder that may not be searched).
  static bool Occupied(const std::string& path);
  /// Reads a whole file; false when it does not exist or cannot be read.
  static bool ReadText(const std::string& path, std::string& out);
  /// Replaces a file atomically and durably: a temporary file of its own, flushed to disk, renamed
  /// over the old one, then the folder flushed. A crash at any moment leaves either the old or the
  /// new content, and writers in other threads or processes never mix their texts. On failure logs
  /// why and returns false.
  static bool WriteTextAtomic(const std::string& path, const std::string& text);
  /// Moves a damaged file (or whatever is at `path`) aside under a new name and returns that name
  /// ("" when it failed, with a log line).
  static std::string KeepAside(const std::string& path);
  /// Writes `text` (the file's original content) aside under a new name, leaving `path` as it is;
  /// returns that name ("" when it failed, with a log line).
  static std::string KeepCopyAside(const std::string& path, const std::string& text);
  /// The end of a log line about KeepAside: "kept aside as NAME", or that it could not be when the
  /// name is "".
  static std::string AsideNote(const std::string& aside);
};

}  // namespace kf
