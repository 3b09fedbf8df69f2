// The profile record and its save file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "TestSupport.h"
#include "core/PlayerDataManager.h"

namespace kf {
namespace {

// The result of the read is dropped, so a failed read is not reported to the caller; tests that
// must tell a missing file from an empty one need another check.
std::string ReadFile(const std::string& path) {
  std::string text;
  Storage::ReadText(path, text);
  return text;
}

// Binary mode keeps the bytes exactly as given, and the temporary stream closes at the end of the
// statement, so the text is on disk before the next line reads it.
void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

class PlayerDataTest : public test::GameTest {
 protected:
  /// Everything kept aside next to the save file, by name, with its content ("<folder>" for one).
  std::map<std::string, std::string> Aside() const {
    std::map<std::string, std::string> aside;
    for (auto& entry : std::filesystem::directory_iterator(dir.path())) {
      const std::string name = entry.path().filename().string();
      // Searching backwards from position 0 can match only at the start of the name, so this is a
      // prefix test.
      if (name.rfind("PlayerData.json.damaged-", 0) != 0) continue;
      aside[name] = entry.is_directory() ? "<folder>" : ReadFile(entry.path().string());
    }
    return aside;
  }
  void ForgetAside() const {
    // Aside returns a finished map, so removing entries here does not disturb a directory walk.
    // Tests that loop over cases call this after each one, because each expects exactly one entry.
    for (auto& [name, content] : Aside()) std::filesystem::remove_all(dir.file(name));
  }
};

// Nested(2) gives "[[]]": the brackets always pair up, so depth is the only thing a loader can
// object to.
std::string Nested(int depth) { return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']'); }

TEST_F(PlayerDataTest, FirstSaveWritesAll45KeysInOrderCompact) {
  PlayerDataManager::Record();
  PlayerDataManager::SaveData();
  std::string text = ReadFile(PlayerData::SavePath());
  EXPECT_EQ(text.find_first_of(" \n"), std::string::npos);
  EXPECT_EQ(text.rfind("{\"Login\":0,\"showLevelsMenu\":0,", 0), 0u);
  EXPECT_NE(text.find("\"PlayerName\":\"\""), std::string::npos);
  EXPECT_NE(text.find("\"KiteTail\":false,\"TutotialCompleted\":false}"), std::string::npos);
  // ordered_json keeps the keys in file order; plain nlohmann::json would sort them and the
  // comparison with Fields() would fail.
  auto parsed = nlohmann::ordered_json::parse(text);
  ASSERT_EQ(parsed.size(), 45u);
  size_t i = 0;
  for (auto it = parsed.begin(); it != parsed.end(); ++it, ++i) EXPECT_EQ(it.key(), PlayerData::Fields()[i].name);
}

TEST_F(PlayerDataTest, LoadKeepsDefaultsForMissingKeysAndDropsUnknownOnes) {
  WriteFile(PlayerData::SavePath(), R"({"Score":1234,"Gems":5,"Mystery":9,"TutotialCompleted":true})");
  // The first call to Record() in an engine loads the save file, so the file has to be written
  // before it.
  PlayerData& record = PlayerDataManager::Record();
  EXPECT_EQ(record.Score, 1234);
  EXPECT_EQ(record.Gems, 5);
  EXPECT_TRUE(record.TutotialCompleted);
  EXPECT_FALSE(record.KiteTail);
  PlayerDataManager::SaveData();
  std::string text = ReadFile(PlayerData::SavePath());
  EXPECT_EQ(text.find("Mystery"), std::string::npos);
  EXPECT_EQ(nlohmann::json::parse(text).size(), 45u);
}

TEST_F(PlayerDataTest, WrongTypesAndOutOfRangeNumbersKeepTheField) {
  // The fields start away from their defaults, so a value that was kept can be told from one that
  // was reset.
  PlayerData record;
  record.Score = 7;
  record.Gems = 3;
  record.KiteTail = true;
  // Values of the wrong type do not make FromJson fail. 4294967296 is 2^32 and would become 0 if
  // cut to 32 bits, 2.5 must not be shortened to 2, and 0 is not taken as false. RateUs comes last
  // to show that reading goes on after the refused values.
  ASSERT_TRUE(record.FromJson(
      R"({"Score":"lots","Gems":4294967296,"Spin":-2147483648,"KiteTail":0,"PlayerName":12,"Login":2.5,"RateUs":1})"));
  EXPECT_EQ(record.Score, 7);
  EXPECT_EQ(record.Gems, 3);
  EXPECT_EQ(record.Spin, INT32_MIN);  // in range: used unchanged
  EXPECT_TRUE(record.KiteTail);
  EXPECT_EQ(record.PlayerName, "");
  EXPECT_EQ(record.Login, 0);
  EXPECT_EQ(record.RateUs, 1);
  EXPECT_TRUE(Log::Contains("Gems is not a 32-bit integer"));
}

TEST_F(PlayerDataTest, NamesWithQuotesBackslashesUnicodeAndControlsRoundTrip) {
  // The name mixes characters that JSON must escape with two-byte and three-byte UTF-8 sequences,
  // which have to come back byte for byte.
  const std::string name = "Kai \"the\" \\cutter\\ \xC3\xA9\xE2\x9C\x88 \x01\t\n end";
  PlayerData a;
  a.PlayerName = name;
  PlayerData b;
  ASSERT_TRUE(b.FromJson(a.ToJson()));
  EXPECT_EQ(b.PlayerName, name);
  EXPECT_EQ(a.ToJson().find('\n'), std::string::npos);  // stays one line
}

TEST_F(PlayerDataTest, GarbageIsKeptAsideAndTheRecordKeepsItsValues) {
  WriteFile(PlayerData::SavePath(), "{\"Score\":12,,,garbage");
  PlayerData& record = PlayerDataManager::Record();
  EXPECT_EQ(record.Score, 0);
  EXPECT_TRUE(Log::Contains("is damaged; kept aside"));
  int aside = 0;
  for (auto& entry : std::filesystem::directory_iterator(dir.path())) {
    if (entry.path().filename().string().rfind("PlayerData.json.damaged-", 0) == 0) {
      ++aside;
      EXPECT_EQ(ReadFile(entry.path().string()), "{\"Score\":12,,,garbage");
    }
  }
  EXPECT_EQ(aside, 1);
  PlayerDataManager::SaveData();
  EXPECT_TRUE(nlohmann::json::accept(ReadFile(PlayerData::SavePath())));
}

// Whatever the loader cannot take is moved aside whole, so the next save cannot destroy it, and the
// record keeps its values; the log names the trouble, never the content.
TEST_F(PlayerDataTest, FilesTheLoaderCannotTakeAreKeptAsideWhole) {
  // The second row puts a valid Gems of 5 before the deep value, yet the record must still hold 3
  // afterwards: a file is refused before any of its fields is taken. The depth limit also counts
  // under keys the record does not have.
  const struct {
    const char* what;
    std::string text;
    const char* reason;
  } cases[] = {
      {"a value nested 70,000 deep under a known key", "{\"Score\":" + Nested(70000) + "}", "nested deeper than"},
      {"nesting just past the limit under an unknown key", "{\"Gems\":5,\"Extra\":" + Nested(65) + "}", "nested deeper than"},
      {"an array, not an object", "[{\"Score\":5}]", "not a JSON object"},
      {"text after the object", "{\"Score\":5} {\"Score\":6}", "text follows the object"},
      {"brackets that do not pair up", "{\"Score\":[1}", "do not pair up"},
      {"a text that never ends", "{\"PlayerName\":\"Ana}", "never ends"},
      {"an empty file", "", "not a JSON object"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Log::Clear();
    WriteFile(PlayerData::SavePath(), c.text);
    // A new record with its own Load is used for each row, since Record() would hand back the one
    // already loaded.
    PlayerData record;
    record.Gems = 3;
    record.Load();
    EXPECT_EQ(record.Gems, 3);
    EXPECT_FALSE(Storage::Occupied(PlayerData::SavePath()));
    auto aside = Aside();
    ASSERT_EQ(aside.size(), 1u);
    // Comparing inside EXPECT_TRUE keeps a failure short; EXPECT_EQ would print both texts, and
    // the first row has 140,000 brackets.
    EXPECT_TRUE(aside.begin()->second == c.text);
    EXPECT_TRUE(Log::Contains("is damaged; kept aside as " + dir.file(aside.begin()->first)));
    EXPECT_TRUE(Log::Contains(c.reason));
    // The length bound catches a log line that quotes the file, at least for the first row.
    for (const LogLine& line : Log::Lines()) EXPECT_LT(line.text.size(), 300u);
    ForgetAside();
  }
}

// One value the record cannot take costs only itself: the rest loads, and a copy of the original
// is kept aside before the next save writes the record without it.
TEST_F(PlayerDataTest, AValueThatCannotBeTakenCostsOnlyItselfAndACopyIsKept) {
  // Gems of 5 comes after the bad value in each row, so finding 5 shows that loading went on past
  // it. 1e400 is too large even for a double, and for the repeated key the later value wins over
  // 4.
  const struct {
    const char* what;
    std::string text;
    const char* logged;
  } cases[] = {
      {"a number out of any range", R"({"Score":1e400,"Gems":5})", "the number of Score cannot be read"},
      {"invalid UTF-8 in the name", "{\"PlayerName\":\"An\xff\xfe\",\"Gems\":5}", "the string of PlayerName cannot be read"},
      {"a repeated key", R"({"Score":7,"Gems":4,"Gems":5})", "Gems appears more than once"},
      {"an array where a number belongs", R"({"Score":[[[1]]],"Gems":5})", "Score is not a 32-bit integer (array)"},
      {"a key that cannot be read", "{\"Sc\xc3\":1,\"Gems\":5}", "a key cannot be read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Log::Clear();
    WriteFile(PlayerData::SavePath(), c.text);
    PlayerData record;
    // The name is set beforehand so that the row with invalid UTF-8 shows the old name surviving,
    // rather than being emptied or partly replaced.
    record.PlayerName = "Kai";
    record.Load();
    EXPECT_EQ(record.Gems, 5);
    EXPECT_EQ(record.PlayerName, "Kai");
    EXPECT_TRUE(Log::Contains(c.logged));
    EXPECT_EQ(ReadFile(PlayerData::SavePath()), c.text);  // nothing replaced yet
    ASSERT_TRUE(record.Save());
    EXPECT_EQ(nlohmann::json::parse(ReadFile(PlayerData::SavePath())).size(), 45u);
    auto aside = Aside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(aside.begin()->second == c.text);
    ForgetAside();
  }
  // A clean file loads without copies.
  WriteFile(PlayerData::SavePath(), R"({"Gems":6,"Mystery":[1]})");
  // An unknown key is dropped without counting as trouble, even when it holds an array.
  PlayerData record;
  record.Load();
  EXPECT_EQ(record.Gems, 6);
  EXPECT_TRUE(Aside().empty());
}

TEST_F(PlayerDataTest, AFolderInPlaceOfTheSaveFileIsMovedAsideAndSavesWork) {
  std::filesystem::create_directories(PlayerData::SavePath());
  // A file inside the folder shows that the folder is moved with its contents, not deleted or
  // recreated empty.
  WriteFile(PlayerData::SavePath() + "/notes.txt", "mine");
  PlayerData& record = PlayerDataManager::Record();
  EXPECT_TRUE(Log::Contains("is a folder or a special file, not a save file; kept aside as"));
  auto aside = Aside();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadFile(dir.file(aside.begin()->first) + "/notes.txt"), "mine");
  record.Gems = 8;
  PlayerDataManager::SaveData();
  EXPECT_NE(ReadFile(PlayerData::SavePath()).find("\"Gems\":8"), std::string::npos);
}

// A save file the game may not read is kept aside, never replaced by the next save. The load runs
// in a child process without the right to read it (root reads everything, so it gives that up).
TEST_F(PlayerDataTest, ASaveFileThatCannotBeReadIsKeptAsideNotReplaced) {
  const std::string original = R"({"Score":99,"Gems":12})";
  WriteFile(PlayerData::SavePath(), original);
  ASSERT_EQ(chmod(PlayerData::SavePath().c_str(), 0), 0);
  const uid_t nobody = 65534;
  if (geteuid() == 0) {
    // Moving a file aside needs write permission on its folder, not on the file, so the child must
    // own the folder once it has given up root.
    ASSERT_EQ(chown(dir.path().c_str(), nobody, nobody), 0);
  }
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The group has to go first, because after setuid the process no longer has the right to
    // change it. Exit code 3 is kept for this step so the parent can tell it from a failed load.
    if (geteuid() == 0 && (setgid(nobody) != 0 || setuid(nobody) != 0)) _exit(3);
    PlayerData record;
    record.Load();
    record.Save();
    // The child reports through its exit code, as a failed expectation there would not reach the
    // parent's results. _exit also skips the clean-up of the fixture copied by fork, which belongs
    // to the parent.
    _exit(record.Score == 0 ? 0 : 4);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_NE(WEXITSTATUS(status), 3) << "could not give up root to run the load";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  auto aside = Aside();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(aside.begin()->second, original);
  EXPECT_EQ(nlohmann::json::parse(ReadFile(PlayerData::SavePath())).size(), 45u);
}

TEST_F(PlayerDataTest, AFailedWriteToAMissingFolderIsLoggedAndRetriedByTheNextSave) {
  PlayerData& record = PlayerDataManager::Record();
  record.Score = 20;
  Storage::SetDataDir(dir.file("gone"));
  // Removing the folder after SetDataDir guarantees that it is missing when the save runs, even if
  // setting the path creates it.
  std::filesystem::remove_all(dir.file("gone"));
  Log::Clear();
  PlayerDataManager::SaveData();
  EXPECT_TRUE(Log::Contains("cannot write"));
  EXPECT_EQ(record.Score, 20);
  std::filesystem::create_directories(dir.file("gone"));
  // The failed save left the record in memory untouched, so a plain second call writes 20 once the
  // folder exists.
  PlayerDataManager::SaveData();
  EXPECT_NE(ReadFile(PlayerData::SavePath()).find("\"Score\":20"), std::string::npos);
}

TEST_F(PlayerDataTest, ASecondManagerRemovesItselfAndDoesNotReload) {
  world().RegisterScene("First", 0, [](World& w) { w.CreateObject("PlayerDataManager")->AddComponent<PlayerDataManager>(); });
  world().RegisterScene("Later", 1, [](World& w) { w.CreateObject("PlayerDataManager")->AddComponent<PlayerDataManager>(); });
  world().LoadSceneNow("First");
  Frames(1);
  PlayerDataManager* first = PlayerDataManager::Instance();
  ASSERT_NE(first, nullptr);
  PlayerDataManager::playerData->Gems = 99;  // in memory only
  // Memory holds 99 and the file 1, so a second manager that loaded the file again would show up
  // as Gems of 1.
  WriteFile(PlayerData::SavePath(), R"({"Gems":1})");
  world().LoadScene("Later");
  // LoadScene does not switch at once as LoadSceneNow does; the frames give the new scene time to
  // load and its extra manager time to remove itself.
  Frames(3);
  EXPECT_EQ(PlayerDataManager::Instance(), first);
  EXPECT_EQ(world().FindAll("PlayerDataManager").size(), 1u);
  EXPECT_EQ(PlayerDataManager::playerData->Gems, 99);
}

TEST_F(PlayerDataTest, TheRecordBelongsToItsEngine) {
  EXPECT_FALSE(PlayerDataManager::playerData);  // a fresh engine has none until it is asked for
  PlayerDataManager::Record().Score = 5;
  {
    test::TempDir otherFolder;
    // While this engine lives, playerData refers to its record; when the block ends, the outer
    // engine's record is seen again with its 5. The folder is declared first so that it outlives
    // the engine using it.
    Engine other;
    Storage::SetDataDir(otherFolder.path());
    EXPECT_FALSE(PlayerDataManager::playerData);
    EXPECT_EQ(PlayerDataManager::Record().Score, 0);
    PlayerDataManager::Record().Score = 9;
  }
  ASSERT_TRUE(PlayerDataManager::playerData);
  EXPECT_EQ(PlayerDataManager::playerData->Score, 5);
}

TEST_F(PlayerDataTest, FieldsByNameForScripts) {
  PlayerData record;
  EXPECT_TRUE(record.SetField("Score", "-5"));
  EXPECT_TRUE(record.SetField("KiteTail", "true"));
  EXPECT_TRUE(record.SetField("PlayerName", "Ana"));
  // 99999999999 is above 2147483647, so it is refused, and the later read of "-5" shows that a
  // refused value leaves the field alone.
  EXPECT_FALSE(record.SetField("Score", "99999999999"));
  EXPECT_FALSE(record.SetField("Nope", "1"));
  std::string v;
  ASSERT_TRUE(record.GetField("Score", v));
  EXPECT_EQ(v, "-5");
  ASSERT_TRUE(record.GetField("KiteTail", v));
  EXPECT_EQ(v, "true");
}

}  // namespace
}  // namespace kf
