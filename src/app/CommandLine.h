#pragma once
// The program's command line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kf {

struct CommandLine {
  bool headless = false;
  bool gallery = false;
  bool fullscreen = false;
  std::string dataDir;
  std::string script;
  std::optional<uint64_t> seed;
  std::optional<double> seconds;
  int windowWidth = 1280;
  int windowHeight = 720;
  bool quiet = false;
  /// The local advertising networks: seconds from a load to its answer, the share of loads that
  /// get an advertisement and the share of shows that fail to open (over the settings store's).
  std::optional<double> adLatency;
  std::optional<double> adFillRate;
  std::optional<double> adOpenFailureRate;
  bool help = false;
  /// Set when the command line could not be read; the message says why.
  std::string error;
};

/// Reads the arguments after the program name.
CommandLine ParseCommandLine(const std::vector<std::string>& args);
const char* CommandLineUsage();

}  // namespace kf
