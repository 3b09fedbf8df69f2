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
  /// The folder joined with a file name.
  static std::string PathFor(const std::string& fileName);

  static bool Exists(const std::string& path);
  /// Reads a whole file; false when it does not exist or cannot be read.
  static bool ReadText(const std::string& path, std::string& out);
  /// Replaces a file atomically: temporary file, flush to disk, rename over the old one. A crash at
  /// any moment leaves either the old or the new content. On failure logs why and returns false.
  static bool WriteTextAtomic(const std::string& path, const std::string& text);
  /// Moves a damaged file aside under a new name and returns that name ("" when it failed).
  static std::string KeepAside(const std::string& path);
};

}  // namespace kf
