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
  int previousScore = -1;
  for (int round = 0; round < 25; ++round) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      execl(tool.c_str(), tool.c_str(), dir.path().c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(2000 + rng() % 30000));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the save burst ended by itself";

    std::string text;
    if (!Storage::ReadText(file, text)) continue;  // killed before its first save
    ASSERT_TRUE(nlohmann::json::accept(text)) << "round " << round << ": " << text;
    auto saved = nlohmann::json::parse(text);
    ASSERT_EQ(saved.size(), 45u);
    // Each burst starts again from 0; a valid file always holds a whole record.
    EXPECT_EQ(saved["PlayerName"].get<std::string>().size(), static_cast<size_t>(saved["Score"].get<int>() % 97));
    previousScore = saved["Score"];
  }
  EXPECT_GE(previousScore, 0) << "no round got as far as a save";
}

}  // namespace
}  // namespace kf
