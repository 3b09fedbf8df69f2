// Killing the game in the middle of a burst of saves never leaves an unreadable save file.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include <nlohmann/json.hpp>

#include "TestSupport.h"

namespace kf {
namespace {

TEST(SaveCrash, KilledMidBurstLeavesAValidFile) {
  test::TempDir dir;
  const std::string tool = std::string(KF_TOOLS_DIR) + "/save_burst";
  const std::string file = dir.file("PlayerData.json");
  std::mt19937 rng(7);
  for (int round = 0; round < 25; ++round) {
    int fromChild[2];
    ASSERT_EQ(pipe(fromChild), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      dup2(fromChild[1], STDOUT_FILENO);
      close(fromChild[0]);
      close(fromChild[1]);
      execl(tool.c_str(), tool.c_str(), dir.path().c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fromChild[1]);
    // However slow the build, the kill lands inside the burst, after its first save.
    char first[6] = {};
    const bool firstSaved = read(fromChild[0], first, sizeof first) == static_cast<ssize_t>(sizeof first);
    close(fromChild[0]);
    if (firstSaved) std::this_thread::sleep_for(std::chrono::microseconds(rng() % 30000));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(firstSaved) << "the save burst never reported its first save";
    ASSERT_TRUE(WIFSIGNALED(status)) << "the save burst ended by itself";

    std::string text;
    ASSERT_TRUE(Storage::ReadText(file, text)) << "round " << round << ": the save file is gone";
    ASSERT_TRUE(nlohmann::json::accept(text)) << "round " << round << ": " << text;
    auto saved = nlohmann::json::parse(text);
    ASSERT_EQ(saved.size(), 45u);
    // Each burst starts again from 0; a valid file always holds a whole record.
    EXPECT_EQ(saved["PlayerName"].get<std::string>().size(), static_cast<size_t>(saved["Score"].get<int>() % 97));
  }
}

}  // namespace
}  // namespace kf
