/*
 * Drops lines below the minimum level, then stores the rest and echoes them to stderr. Lines and
 * Contains read the same list that Write fills.
 */
#include "engine/scene/Log.h"

#include <cstdio>

namespace kf {
namespace {
constexpr size_t kKeptLines = 10000;
std::vector<LogLine>& Kept() {
  static std::vector<LogLine> lines;
  return lines;
}
bool g_echo = true;
LogLevel g_minimum = LogLevel::Timing;

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Timing:
    case LogLevel::Info: return "";
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
  }
  return "";
}
}  // namespace

void Log::Write(LogLevel level, const std::string& text) {
  // Relies on the enum's order, from Timing up to Error.
  if (level < g_minimum) return;
  auto& lines = Kept();
  // At 10,000 lines the oldest 5,000 go at once, leaving 5,001 after the push, so the costly shift
  // stays rare.
  if (lines.size() >= kKeptLines) lines.erase(lines.begin(), lines.begin() + kKeptLines / 2);
  lines.push_back({level, text});
  if (g_echo) std::fprintf(stderr, "%s%s\n", Prefix(level), text.c_str());
}

const std::vector<LogLine>& Log::Lines() { return Kept(); }
void Log::Clear() { Kept().clear(); }
void Log::SetEcho(bool echo) { g_echo = echo; }
void Log::SetMinimumLevel(LogLevel level) { g_minimum = level; }

bool Log::Contains(const std::string& fragment) {
  for (const auto& line : Kept())
    if (line.text.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace kf
