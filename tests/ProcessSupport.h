#pragma once
// Running the real game binary from tests.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace kf::test {

struct ProcessResult {
  int exitCode = -1;
  std::string output;  // stdout and stderr together
};

/// Runs a shell command line built only from test-controlled paths and returns its output.
inline ProcessResult RunCommand(const std::string& command) {
  ProcessResult result;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return result;
  std::array<char, 4096> buffer{};
  size_t n = 0;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) result.output.append(buffer.data(), n);
  int status = pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

inline ProcessResult RunGameHeadless(const std::string& dataDir, const std::string& scriptPath) {
  return RunCommand(std::string("'") + KF_BINARY + "' --headless --quiet --data-dir '" + dataDir + "' --script '" +
                    scriptPath + "'");
}

}  // namespace kf::test
