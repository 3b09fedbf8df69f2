// The settings store: typed values by key, delete-all, and recovery from a damaged file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestSupport.h"

namespace kf {
namespace {

class SettingsStoreTest : public test::GameTest {};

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
