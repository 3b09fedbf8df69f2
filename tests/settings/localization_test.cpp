// The language texts: the file rules, every shipped language complete, the choice of language
// (only known names, the default otherwise), a missing key's fall-backs and the reload at a scene
// start; and the drop-down that chooses the language.
#include <gtest/gtest.h>

#include <fstream>

#include "TestSupport.h"
#include "core/SceneNames.h"
#include "engine/ui/UI.h"
#include "menus/MenuTexts.h"
#include "scenes/TutorialBuilder.h"
#include "settings/LangDropDown.h"
#include "settings/Localization.h"

namespace kf {
namespace {

// Checks the language files first on their own, through Parse and Load, and then in a running
// world. There the path is a stored "_language" setting, a scene load that takes it up, and Text()
// lookups that answer from what was loaded. Setting the language therefore shows nothing until the
// menu scene is loaded again. LangDropDown closes the loop: a choice writes "_language" and
// "_language_index" and asks for that load.
TEST(LanguageFileTest, EntriesBreaksCommentsAndWhatIsLeftOut) {
  // The mark is a literal of its own because a hex escape takes in every hex digit after it, and
  // the "f" of "first" is one. In "two.lines" the file holds a backslash and an n, which Parse
  // turns into a line break; "equation" splits at its first equals sign only. Comments and blank
  // lines count in the reported line numbers.
  const std::string text =
      "\xEF\xBB\xBF"  // a byte-order mark before the first key
      "first=One\r\n"
      "# comment=not an entry\n"
      "no equals sign here\n"
      "\n"
      "two.lines=Top\\nBottom\n"
      "equation=a=b\r\n"
      "first=Again\n"
      "broken=\xC3(\n"
      "empty=\n"
      "last=no newline at the end";
  Log::Clear();
  const LanguageTexts entries = Localization::Parse(text, "test.txt");
  const LanguageTexts expected = {{"first", "One"},       {"two.lines", "Top\nBottom"}, {"equation", "a=b"},
                                  {"empty", ""},          {"last", "no newline at the end"}};
  EXPECT_EQ(entries, expected);
  EXPECT_TRUE(Log::Contains("test.txt line 7 repeats \"first\"; the first text is kept"));
  EXPECT_TRUE(Log::Contains("test.txt line 8 is not UTF-8 text"));
}

TEST(LanguageFileTest, EveryLanguageHasEveryKeyOfTheDefaultOneAndATextForIt) {
  test::TempDir dir;
  Storage::SetDataDir(dir.path());
  Engine engine;
  const LanguageTexts reference = Localization::Load(Localization::DefaultLanguage());
  // An empty reference would let the loops below pass without comparing anything.
  ASSERT_GT(reference.size(), 50u);
  for (const std::string& language : Localization::KnownLanguages()) {
    SCOPED_TRACE(language);
    const LanguageTexts texts = Localization::Load(language);
    for (const auto& [key, english] : reference) {
      auto found = texts.find(key);
      // This has to stop the test, since the next line reads through the iterator.
      ASSERT_NE(found, texts.end()) << key;
      EXPECT_FALSE(found->second.empty()) << key;
    }
    for (const auto& [key, text] : texts) EXPECT_EQ(reference.count(key), 1u) << key << " is not an English key";
  }
  EXPECT_EQ(Localization::NativeName("Portuguese"), "Português");
  EXPECT_EQ(Localization::NativeName("Indonesian"), "Bahasa Indonesia");
}

// The menu and the walk-through keep their English in the code; the language files translate from
// the English file, so the two must say the same, or a translator works from words no player sees.
TEST(LanguageFileTest, TheEnglishFileSaysWhatTheMenuAndTheWalkThroughWrite) {
  test::TempDir dir;
  Storage::SetDataDir(dir.path());
  Engine engine;
  const LanguageTexts english = Localization::Load(Localization::DefaultLanguage());
  std::vector<std::pair<std::string, std::string>> written;
  // The tables in the code use short keys and the file adds a prefix: "menu." here, and
  // "tutorial.step" followed by a number from 0 for the walk-through.
  for (const auto& [key, text] : MenuTextTable()) written.emplace_back("menu." + key, text);
  const std::vector<std::string> steps = TutorialValues().instructions;
  for (size_t i = 0; i < steps.size(); ++i) written.emplace_back(Str("tutorial.step", i), steps[i]);
  for (const auto& [key, text] : written) {
    auto found = english.find(key);
    ASSERT_NE(found, english.end()) << key;
    EXPECT_EQ(found->second, text) << key;
  }
}

class LanguageChoiceTest : public test::GameTest {
 protected:
  // The menu scene is registered with a builder that makes nothing, so loading it exercises just
  // the language handling at a scene start.
  void SetUp() override {
    // Two small languages of our own: Spanish lacks one key.
    Write("English.txt", "greeting=Hello\nfarewell=Goodbye\n");
    Write("Spanish.txt", "greeting=Hola\n");
    Localization::UseFolder(dir.path());
    world().RegisterScene(kMenuScene, kMenuBuildIndex, [](World&) {});
  }
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir.file(name)) << text; }
};

TEST_F(LanguageChoiceTest, TheStoredLanguageWhenItIsOneOfOursOtherwiseTheDefault) {
  struct Case {
    const char* stored;  // nullptr: nothing stored
    const char* language;
    const char* greeting;
  };
  // Spanish comes before the unknown names on purpose: each of those must bring English back, not
  // leave the last good language in place.
  const Case cases[] = {{nullptr, "English", "Hello"},
                        {"Spanish", "Spanish", "Hola"},
                        {"Klingon", "English", "Hello"},
                        {"../English", "English", "Hello"},  // the name would reach the file's path
                        {"", "English", "Hello"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "(none)");
    // The setting outlasts each round, so the case with nothing stored has to delete it.
    if (c.stored) SettingsStore::SetString("_language", c.stored);
    else SettingsStore::DeleteKey("_language");
    world().LoadSceneNow(kMenuScene);
    EXPECT_EQ(Localization::CurrentLanguage(), c.language);
    EXPECT_EQ(Localization::Text("greeting"), c.greeting);
  }
  EXPECT_EQ(SettingsStore::GetInt("_language_index", -1), 0) << "an absent index is stored as 0";
}

TEST_F(LanguageChoiceTest, AMissingKeyShowsTheDefaultLanguagesTextThenTheKey) {
  SettingsStore::SetString("_language", "Spanish");
  world().LoadSceneNow(kMenuScene);
  Log::Clear();
  EXPECT_EQ(Localization::Text("farewell"), "Goodbye");
  EXPECT_EQ(Localization::Text("nowhere"), "nowhere");
  EXPECT_EQ(Localization::Text("nowhere"), "nowhere");
  EXPECT_EQ(Localization::Text("nowhere.either", "Written in the code"), "Written in the code");
  EXPECT_TRUE(Log::Contains("Spanish has no text for \"farewell\"; the English text is shown"));
  int reported = 0;
  // The closing quote in the search keeps "nowhere.either" from matching. The key was asked for
  // twice above, so a count of 1 shows that the second miss was silent.
  for (const LogLine& line : Log::Lines()) reported += line.text.find("\"nowhere\"") != std::string::npos;
  EXPECT_EQ(reported, 1) << "a missing key is said once a scene, not every frame";
}

TEST_F(LanguageChoiceTest, AChangeOfLanguageShowsWhenTheNextSceneStarts) {
  world().LoadSceneNow(kMenuScene);
  EXPECT_EQ(Localization::Text("greeting"), "Hello");
  SettingsStore::SetString("_language", "Spanish");
  EXPECT_EQ(Localization::Text("greeting"), "Hello") << "the texts of a running scene stay";
  world().LoadSceneNow(kMenuScene);
  EXPECT_EQ(Localization::Text("greeting"), "Hola");
}

class LangDropDownTest : public LanguageChoiceTest {
 protected:
  /// The drop-down as a scene builds it: its fields are set before it wakes.
  LangDropDown* Build() {
    // Components added between BeginBuild and EndBuild do not wake until EndBuild, which leaves
    // time to fill in the options and myLangs first.
    world().BeginBuild();
    GameObject* object = world().CreateObject("drp");
    dropdown = object->AddComponent<Dropdown>();
    // The entries pair with KnownLanguages() by position: entry 2, "Español", stores "Spanish".
    // Reordering one list alone would store the wrong language.
    dropdown->options = {"English", "Português", "Español", "Bahasa Indonesia"};
    auto* langs = object->AddComponent<LangDropDown>();
    langs->myLangs = Localization::KnownLanguages();
    world().EndBuild();
    return langs;
  }
  Dropdown* dropdown = nullptr;
};

TEST_F(LangDropDownTest, ShowsTheStoredEntryWithoutAReloadAndClampsOneOutsideTheList) {
  // Four entries give the range 0 to 3, so 99 shows as 3 and -4 as 0, while the setting itself
  // keeps 99 or -4.
  const struct {
    int stored;
    int shown;
  } cases[] = {{1, 1}, {3, 3}, {99, 3}, {-4, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    SettingsStore::SetInt("_language_index", c.stored);
    const int loads = world().sceneLoads();
    LangDropDown* langs = Build();
    Frames(1);
    EXPECT_EQ(dropdown->value(), c.shown);
    EXPECT_EQ(langs->index, c.shown);
    EXPECT_EQ(world().sceneLoads(), loads) << "showing the stored entry reloads nothing";
    EXPECT_EQ(SettingsStore::GetInt("_language_index", 0), c.stored) << "the stored value is not rewritten";
    world().Destroy(&langs->gameObject());
    Frames(1);
  }
}

TEST_F(LangDropDownTest, AChoiceStoresTheLanguageAndReloadsTheMenu) {
  Build();
  Log::Clear();
  // No frame has run since Build(), so the handler is already attached on waking, and it writes
  // both settings before SetValue returns.
  dropdown->SetValue(2);
  EXPECT_EQ(SettingsStore::GetInt("_language_index", -1), 2);
  EXPECT_EQ(SettingsStore::GetString("_language"), "Spanish");
  EXPECT_TRUE(Log::Contains("language changed to Spanish"));
  // The load is only requested so far; the count is taken here so that the next frame must add
  // exactly one.
  const int loads = world().sceneLoads();
  Frames(1);
  EXPECT_EQ(world().sceneLoads(), loads + 1);
  EXPECT_EQ(world().activeSceneName(), kMenuScene);
  EXPECT_EQ(Localization::Text("greeting"), "Hola");
}

TEST_F(LangDropDownTest, ItsHandlersGoWithIt) {
  LangDropDown* langs = Build();
  ASSERT_FALSE(dropdown->onValueChanged.empty());
  // This destroys the component alone. A handler left on the surviving drop-down would call into
  // an object that no longer exists.
  world().Destroy(langs);  // the drop-down stays
  Frames(1);
  EXPECT_TRUE(dropdown->onValueChanged.empty());
}

}  // namespace
}  // namespace kf
