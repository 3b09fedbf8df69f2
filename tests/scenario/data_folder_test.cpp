// The data folder as the real program takes it: refused with one line when it cannot be used or
// another running game holds it, and left tidy by a clean exit.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "ProcessSupport.h"
#include "TestSupport.h"

namespace kf {
namespace {

test::ProcessResult RunFor(const std::string& dataDir, const std::string& seconds) {
  return test::RunCommand(std::string("'") + KF_BINARY + "' --headless --quiet --seconds " + seconds +
                          " --data-dir '" + dataDir + "'");
}

TEST(DataFolder, AFolderThatCannotBeUsedStopsTheGameWithOneLine) {
  test::TempDir dir;
  std::ofstream(dir.file("plain")) << "not a folder";
  const struct {
    std::string folder;
    std::string says;
  } cases[] = {
      {dir.file("plain"), "is a file, not a folder"},
      {dir.file("plain") + "/below", "cannot be created: Not a directory"},
  };
  for (const auto& c : cases) {
    auto run = RunFor(c.folder, "1");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.output, "kitefield: the data folder " + c.folder + " " + c.says + "\n");
  }
}

TEST(DataFolder, ASecondGameOnAFolderInUseRefusesToStart) {
  test::TempDir dir;
  pid_t first = fork();
  ASSERT_GE(first, 0);
  if (first == 0) {
    int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, STDOUT_FILENO);
    dup2(devnull, STDERR_FILENO);
    execl(KF_BINARY, KF_BINARY, "--headless", "--seconds", "9999999", "--data-dir", dir.path().c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  // The settings store opens after the folder is claimed: once it exists, the first game holds it.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!Storage::Exists(dir.file("settings.db")) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  auto second = RunFor(dir.path(), "1");
  kill(first, SIGKILL);
  waitpid(first, nullptr, 0);
  EXPECT_EQ(second.exitCode, 2);
  EXPECT_EQ(second.output, "kitefield: the data folder " + dir.path() + " is in use by another running kitefield\n");

  auto afterwards = RunFor(dir.path(), "0.1");  // the lock ends with its process, however it ends
  EXPECT_EQ(afterwards.exitCode, 0) << afterwards.output;
}

TEST(DataFolder, ACleanExitLeavesNoWriteAheadLogBehind) {
  test::TempDir dir;
  auto run = RunFor(dir.path(), "0.5");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(Storage::Exists(dir.file("settings.db")));
  EXPECT_FALSE(Storage::Occupied(dir.file("settings.db-wal")));
  EXPECT_FALSE(Storage::Occupied(dir.file("settings.db-shm")));
}

}  // namespace
}  // namespace kf
