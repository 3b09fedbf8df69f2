// The profile record and its save file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "TestSupport.h"
#include "core/PlayerDataManager.h"

namespace kf {
namespace {

std::string ReadFile(const std::string& path) {
  std::string text;
  Storage::ReadText(path, text);
  return text;
}

void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

class PlayerDataTest : public test::GameTest {};

TEST_F(PlayerDataTest, FirstSaveWritesAll45KeysInOrderCompact) {
  PlayerDataManager::Record();
  PlayerDataManager::SaveData();
  std::string text = ReadFile(PlayerData::SavePath());
  EXPECT_EQ(text.find_first_of(" \n"), std::string::npos);
  EXPECT_EQ(text.rfind("{\"Login\":0,\"showLevelsMenu\":0,", 0), 0u);
  EXPECT_NE(text.find("\"PlayerName\":\"\""), std::string::npos);
  EXPECT_NE(text.find("\"KiteTail\":false,\"TutotialCompleted\":false}"), std::string::npos);
  auto parsed = nlohmann::ordered_json::parse(text);
  ASSERT_EQ(parsed.size(), 45u);
  size_t i = 0;
  for (auto it = parsed.begin(); it != parsed.end(); ++it, ++i) EXPECT_EQ(it.key(), PlayerData::Fields()[i].name);
}

TEST_F(PlayerDataTest, LoadKeepsDefaultsForMissingKeysAndDropsUnknownOnes) {
  WriteFile(PlayerData::SavePath(), R"({"Score":1234,"Gems":5,"Mystery":9,"TutotialCompleted":true})");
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
  PlayerData record;
  record.Score = 7;
  record.Gems = 3;
  record.KiteTail = true;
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

TEST_F(PlayerDataTest, AFailedWriteToAMissingFolderIsLoggedAndRetriedByTheNextSave) {
  PlayerData& record = PlayerDataManager::Record();
  record.Score = 20;
  Storage::SetDataDir(dir.file("gone"));
  std::filesystem::remove_all(dir.file("gone"));
  Log::Clear();
  PlayerDataManager::SaveData();
  EXPECT_TRUE(Log::Contains("cannot write"));
  EXPECT_EQ(record.Score, 20);
  std::filesystem::create_directories(dir.file("gone"));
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
  WriteFile(PlayerData::SavePath(), R"({"Gems":1})");
  world().LoadScene("Later");
  Frames(3);
  EXPECT_EQ(PlayerDataManager::Instance(), first);
  EXPECT_EQ(world().FindAll("PlayerDataManager").size(), 1u);
  EXPECT_EQ(PlayerDataManager::playerData->Gems, 99);
}

TEST_F(PlayerDataTest, FieldsByNameForScripts) {
  PlayerData record;
  EXPECT_TRUE(record.SetField("Score", "-5"));
  EXPECT_TRUE(record.SetField("KiteTail", "true"));
  EXPECT_TRUE(record.SetField("PlayerName", "Ana"));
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
