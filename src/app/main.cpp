// kitefield: a kite-flying and kite-fighting game with an idle farm economy.
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "app/ScriptRunner.h"
#include "app/Startup.h"
#include "app/WindowRunner.h"
#include "engine/scene/Log.h"

// Parses the arguments, then settles whatever can end the program early before a runner starts:
// help exits with 0, a bad command line or an unclaimed data folder with 2. Otherwise the headless
// or window runner's result becomes the exit status.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  kf::CommandLine commandLine = kf::ParseCommandLine(args);
  if (commandLine.help) {
    std::fputs(kf::CommandLineUsage(), stdout);
    std::fputs("\nscript commands (--script FILE: one a line, # starts a comment):\n", stdout);
    std::fputs(kf::ScriptRunner::CommandHelp().c_str(), stdout);
    return 0;
  }
  if (!commandLine.error.empty()) {
    std::fprintf(stderr, "kitefield: %s\n%s", commandLine.error.c_str(), kf::CommandLineUsage());
    return 2;
  }
  // Set before the data folder is claimed, so that step already runs at the Warning level.
  if (commandLine.quiet) kf::Log::SetMinimumLevel(kf::LogLevel::Warning);
  if (!kf::ClaimDataFolder(commandLine)) return 2;
  return commandLine.headless ? kf::RunHeadless(commandLine) : kf::RunWindow(commandLine);
}
