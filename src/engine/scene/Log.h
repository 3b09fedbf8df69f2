#pragma once
// The engine's log: plain lines with a level, to stderr and to an in-memory list that tests read.
#include <sstream>
#include <string>
#include <vector>

namespace kf {

/// Timing lines report what this machine measured (build times and the like): they vary from run
/// to run, so a fingerprint of the game's state leaves them out.
enum class LogLevel { Timing, Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  /// Writes one line at the given level.
  static void Write(LogLevel level, const std::string& text);
  static void Timing(const std::string& text) { Write(LogLevel::Timing, text); }
  static void Info(const std::string& text) { Write(LogLevel::Info, text); }
  static void Warning(const std::string& text) { Write(LogLevel::Warning, text); }
  static void Error(const std::string& text) { Write(LogLevel::Error, text); }

  /// Lines written since the last Clear (the newest 10,000 are kept).
  static const std::vector<LogLine>& Lines();
  static void Clear();
  /// True when a line containing `fragment` was written since the last Clear.
  static bool Contains(const std::string& fragment);
  /// Whether lines also go to stderr (on by default; quiet runs turn it off).
  static void SetEcho(bool echo);
  /// Lines below this level are neither echoed nor kept.
  static void SetMinimumLevel(LogLevel level);
};

/// Concatenates any streamable values into one string: Str("coins ", 20).
template <class... Args>
std::string Str(const Args&... args) {
  std::ostringstream out;
  (out << ... << args);
  return out.str();
}

}  // namespace kf
