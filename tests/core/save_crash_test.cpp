// Killing the game in the middle of a burst of saves, or two writers on one folder, never leave an
// unreadable save file.
#include <gtest/gtest.h>

#include <poll.h>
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

/// A save_burst process on `dir`; its "saved" line says its first save is on disk.
class SaveBurst {
 public:
  explicit SaveBurst(const std::string& dir) {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(fds[1], STDOUT_FILENO);
      close(fds[0]);
      const std::string tool = std::string(KF_TOOLS_DIR) + "/save_burst";
      execl(tool.c_str(), tool.c_str(), dir.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    out_ = fds[0];
  }
  ~SaveBurst() {
    Kill();
    if (out_ >= 0) close(out_);
  }
  /// Waits for the first save, as long as a slow (sanitizer) build needs, up to a minute.
  bool WaitForFirstSave() {
    pollfd ready{out_, POLLIN, 0};
    char line[8] = {};
    return pid_ > 0 && poll(&ready, 1, 60000) == 1 && read(out_, line, 6) == 6 && std::string(line) == "saved\n";
  }
  /// Kills it; true when it was still running (nothing ended the burst by itself).
  bool Kill() {
    if (pid_ <= 0) return false;
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
};

/// A save file written by save_burst: a whole record whose name length follows from its score.
void ExpectWholeRecord(const std::string& text) {
  ASSERT_TRUE(nlohmann::json::accept(text)) << text;
  auto saved = nlohmann::json::parse(text);
  ASSERT_EQ(saved.size(), 45u);
  EXPECT_EQ(saved["PlayerName"].get<std::string>().size(), static_cast<size_t>(saved["Score"].get<int>() % 97));
}

TEST(SaveCrash, KilledMidBurstLeavesAValidFile) {
  test::TempDir dir;
  const std::string file = dir.file("PlayerData.json");
  std::mt19937 rng(7);
  for (int round = 0; round < 25; ++round) {
    SCOPED_TRACE(round);
    SaveBurst burst(dir.path());
    ASSERT_TRUE(burst.WaitForFirstSave());
    std::this_thread::sleep_for(std::chrono::microseconds(rng() % 30000));
    ASSERT_TRUE(burst.Kill()) << "the save burst ended by itself";
    std::string text;
    ASSERT_TRUE(Storage::ReadText(file, text));
    ExpectWholeRecord(text);
  }
}

// Two processes saving into one folder at once (the game refuses a second instance, but a tool or
// a stale process may still write): every read sees one writer's whole record.
TEST(SaveCrash, TwoWritersOnOneFolderNeverMixTheirSaves) {
  test::TempDir dir;
  const std::string file = dir.file("PlayerData.json");
  SaveBurst first(dir.path());
  SaveBurst second(dir.path());
  ASSERT_TRUE(first.WaitForFirstSave());
  ASSERT_TRUE(second.WaitForFirstSave());
  for (int read = 0; read < 3000; ++read) {
    std::string text;
    ASSERT_TRUE(Storage::ReadText(file, text)) << "the save file went missing";
    ExpectWholeRecord(text);
    if (HasFatalFailure() || HasNonfatalFailure()) break;
  }
  EXPECT_TRUE(first.Kill());
  EXPECT_TRUE(second.Kill());
}

}  // namespace
}  // namespace kf
