// The settings store: typed values by key, delete-all, and recovery from a damaged file.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "ProcessSupport.h"
#include "TestSupport.h"

namespace kf {
namespace {

class SettingsStoreTest : public test::GameTest {
 protected:
  std::vector<std::string> KeptAside() const {
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(dir.path()))
      if (e.path().filename().string().find(".damaged-") != std::string::npos) names.push_back(e.path().filename());
    return names;
  }
};

/// Another process that holds an exclusive lock on a database until it is let go.
class LockHolder {
 public:
  explicit LockHolder(const std::string& path) {
    int locked[2], release[2];
    if (pipe(locked) != 0 || pipe(release) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(locked[0]);
      close(release[1]);
      sqlite3* db = nullptr;
      bool held = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
                  sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                               "INSERT OR REPLACE INTO settings VALUES ('Other', 0, 1, NULL); COMMIT;",
                               nullptr, nullptr, nullptr) == SQLITE_OK;
      char c = held ? 'y' : 'n';
      if (write(locked[1], &c, 1) != 1) _exit(1);
      while (read(release[0], &c, 1) > 0) {
      }
      _exit(0);
    }
    close(locked[1]);
    close(release[0]);
    char c = 'n';
    held_ = read(locked[0], &c, 1) == 1 && c == 'y';
    close(locked[0]);
    release_ = release[1];
  }
  ~LockHolder() { Release(); }
  bool held() const { return held_; }
  void Release() {
    if (pid_ <= 0) return;
    close(release_);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int release_ = -1;
  bool held_ = false;
};

TEST_F(SettingsStoreTest, IntegersAndTextsByKeySurviveReopening) {
  SettingsStore::SetInt("Kite3", 1);
  SettingsStore::SetString("_language", "Fran\xC3\xA7" "ais'; DROP TABLE settings; --");
  EXPECT_FALSE(SettingsStore::HasKey("Kite4"));
  EXPECT_EQ(SettingsStore::GetInt("Kite4"), 0);  // absent reads as 0
  EXPECT_EQ(SettingsStore::GetInt("_language", 5), 5);  // a text is not an integer
  SettingsStore::Open(dir.file("settings.db"));
  EXPECT_EQ(SettingsStore::GetInt("Kite3"), 1);
  EXPECT_EQ(SettingsStore::GetString("_language"), "Fran\xC3\xA7" "ais'; DROP TABLE settings; --");
  SettingsStore::DeleteKey("Kite3");
  EXPECT_FALSE(SettingsStore::HasKey("Kite3"));
  SettingsStore::DeleteAll();
  EXPECT_FALSE(SettingsStore::HasKey("_language"));
}

TEST_F(SettingsStoreTest, ADamagedDatabaseIsMovedAsideAndAFreshOneStarts) {
  SettingsStore::Close();
  const std::string path = dir.file("broken.db");
  std::ofstream(path, std::ios::binary) << std::string(8192, '\x5a');
  SettingsStore::Open(path);
  EXPECT_TRUE(Log::Contains("was damaged; kept aside"));
  SettingsStore::SetInt("GiftLastOpen", 3);
  EXPECT_EQ(SettingsStore::GetInt("GiftLastOpen"), 3);
  bool aside = false;
  for (auto& e : std::filesystem::directory_iterator(dir.path()))
    aside |= e.path().filename().string().rfind("broken.db.damaged-", 0) == 0;
  EXPECT_TRUE(aside);
}

}  // namespace
}  // namespace kf

namespace kf {
namespace {

// A healthy store that another process holds locked is not damage: the file stays, the game runs
// on with its changes in memory, and at the next checkpoint (a scene load) the store opens again
// with the player's settings and the changes made meanwhile.
TEST_F(SettingsStoreTest, AStoreLockedByAnotherProcessIsKeptAndOpensAgainLater) {
  const std::string path = dir.file("settings.db");
  SettingsStore::SetInt("Kite3", 1);
  SettingsStore::Close();
  LockHolder holder(path);
  ASSERT_TRUE(holder.held());
  SettingsStore::Open(path);
  EXPECT_TRUE(Log::Contains("is kept as it is"));
  SettingsStore::SetInt("Pet2", 1);
  SettingsStore::SetString("_language", "es");
  EXPECT_EQ(SettingsStore::GetInt("Pet2"), 1);
  EXPECT_EQ(SettingsStore::GetString("_language"), "es");
  SettingsStore::Checkpoint();  // still locked: nothing changes
  EXPECT_EQ(SettingsStore::GetInt("Pet2"), 1);

  holder.Release();
  SettingsStore::Checkpoint();
  EXPECT_EQ(SettingsStore::GetInt("Kite3"), 1);
  EXPECT_EQ(SettingsStore::GetInt("Other"), 1);
  SettingsStore::Close();
  SettingsStore::Open(path);
  EXPECT_EQ(SettingsStore::GetInt("Kite3"), 1);
  EXPECT_EQ(SettingsStore::GetInt("Pet2"), 1);
  EXPECT_EQ(SettingsStore::GetString("_language"), "es");
  EXPECT_TRUE(KeptAside().empty());
}

// A full disk (here a limit on the size of files the game may write) is not damage either.
TEST(SettingsStoreProcess, AFullDiskKeepsAHealthyStore) {
  test::TempDir dir;
  Engine engine;  // the store belongs to an engine
  std::ofstream(dir.file("set.txt")) << "set setting Kite3 1\n";
  const std::string game = std::string("'") + KF_BINARY + "' --headless --quiet --data-dir '" + dir.path() + "'";
  ASSERT_EQ(test::RunCommand(game + " --script '" + dir.file("set.txt") + "'").exitCode, 0);
  auto full = test::RunCommand("trap '' XFSZ; ulimit -f 16; " + game + " --seconds 0.2");
  EXPECT_NE(full.output.find("is kept as it is"), std::string::npos) << full.output;
  SettingsStore::Open(dir.file("settings.db"));
  EXPECT_EQ(SettingsStore::GetInt("Kite3"), 1);
  SettingsStore::Close();
}

// A damaged store that cannot be moved aside (its new name would be too long) stays untouched, and
// no line speaks of a name that does not exist.
TEST_F(SettingsStoreTest, ADamagedStoreThatCannotBeMovedAsideIsLeftAlone) {
  SettingsStore::Close();
  const std::string path = dir.file(std::string(240, 's') + ".db");
  const std::string junk(4096, '\x5a');
  std::ofstream(path, std::ios::binary) << junk;
  Log::Clear();
  SettingsStore::Open(path);
  EXPECT_TRUE(Log::Contains("was damaged; it could not be kept aside"));
  for (const LogLine& line : Log::Lines()) EXPECT_EQ(line.text.find("aside as  "), std::string::npos) << line.text;
  for (const LogLine& line : Log::Lines()) EXPECT_EQ(line.text.find("aside as ;"), std::string::npos) << line.text;
  SettingsStore::SetInt("GiftLastOpen", 3);
  EXPECT_EQ(SettingsStore::GetInt("GiftLastOpen"), 3);
  SettingsStore::Close();
  std::string text;
  ASSERT_TRUE(Storage::ReadText(path, text));
  EXPECT_TRUE(text == junk);
}

// A durable write is in the file when it returns, for any reader; when the file cannot take it, it
// is refused outright and nothing is held in memory to turn up later.
TEST_F(SettingsStoreTest, ADurableWriteIsInTheFileOrNowhere) {
  const std::string path = dir.file("settings.db");
  SettingsStore::SetInt("Spin", 2);  // opens the store
  ASSERT_TRUE(SettingsStore::SetIntDurably("Kite7", 1));
  sqlite3* reader = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &reader, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(reader, "SELECT int_value FROM settings WHERE key = 'Kite7'", -1, &st, nullptr);
  EXPECT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(st, 0), 1);
  sqlite3_finalize(st);
  sqlite3_close(reader);

  SettingsStore::Close();
  LockHolder holder(path);
  ASSERT_TRUE(holder.held());
  SettingsStore::Open(path);
  SettingsStore::SetInt("Pet2", 1);  // held in memory meanwhile
  EXPECT_FALSE(SettingsStore::SetIntDurably("Kite8", 1));
  EXPECT_FALSE(SettingsStore::HasKey("Kite8"));
  holder.Release();
  SettingsStore::Checkpoint();
  // Once the file takes writes again, what was held goes first.
  EXPECT_TRUE(SettingsStore::SetIntDurably("Kite8", 1));
  SettingsStore::Close();
  SettingsStore::Open(path);
  EXPECT_EQ(SettingsStore::GetInt("Kite7"), 1);
  EXPECT_EQ(SettingsStore::GetInt("Kite8"), 1);
  EXPECT_EQ(SettingsStore::GetInt("Pet2"), 1);
}

}  // namespace
}  // namespace kf
