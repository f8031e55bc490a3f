// The two languages: both files hold the same keys, every key the code asks for is in them, a
// key missing from the chosen language shows the English text (logged once), and the choice
// follows the settings or the system.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "data/preference_keys.h"
#include "data/storage_controller.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/prefs/player_prefs.h"
#include "platform/prefs/preference_store.h"
#include "platform/services/local_system_info.h"
#include "platform/ui/text.h"
#include "services/localization_manager.h"
#include "services/localized_label.h"

namespace bf {
namespace {

class LocalizationTest : public ::testing::Test {
 protected:
  // A fresh store for each test keeps a language saved by one test from deciding the outcome of
  // the next.
  LocalizationTest() { PlayerPrefs::UseStore(std::make_unique<PreferenceStore>()); }
  Device device;
  Device::Scope scope{device};
};

// Drops the texts and keeps the keys as a set, so two tables compare equal whatever their order or
// wording.
std::set<std::string> KeysOf(const LocalizatioManager::Table& t) {
  std::set<std::string> keys;
  for (const auto& [k, v] : t) keys.insert(k);
  return keys;
}

// Text keys named in the code: lookups, the menu kit's key arguments and the key tables.
std::set<std::string> KeysUsedInCode() {
  // The capture groups hold the keys. The second pattern has two groups, for a lookup that picks
  // its key with ?:, and both arms are collected. The pattern with the prefixes takes any quoted
  // literal such as "hud_x", wherever it stands, so a string of that form that is not a text key
  // would still be demanded from both tables.
  static const std::regex patterns[] = {
      std::regex(R"((?:menu_text::Get|GetStringByKey)\(\s*"([a-z][a-z0-9_]*)\")"),
      std::regex(
          R"((?:menu_text::Get|GetStringByKey)\([^;]*?\?\s*"([a-z][a-z0-9_]*)\"\s*:\s*"([a-z][a-z0-9_]*)\")"),
      std::regex(R"((?:Caption|Field)\([^,;]+,\s*"[^"]*",\s*"([a-z][a-z0-9_]*)\")"),
      std::regex(R"(PageTitle\([^,;]+,\s*"([a-z][a-z0-9_]*)\")"),
      std::regex(R"(TitledPage<\w+>\([^,;]+,\s*"[^"]*",\s*"([a-z][a-z0-9_]*)\")"),
      std::regex(R"(PlayPill\([^,;]+,[^,;]+,\s*"[^"]*",\s*"([a-z][a-z0-9_]*)\")"),
      std::regex(R"("((?:tab|col|ctl|hud|panel|br|ad|survival|keys)_[a-z0-9_]+)\")"),
      std::regex(R"((?:_MESSAGE|KILLED_BY_TEXT|FELL_TEXT) = "([a-z][a-z0-9_]*)\")")};
  std::set<std::string> keys;
  // The path is relative, so the test must run from the directory that contains src; elsewhere the
  // iterator throws.
  for (const auto& entry : std::filesystem::recursive_directory_iterator("src")) {
    if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
    std::ifstream in(entry.path());
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    // The patterns run over the whole file as one string, so a call broken over several lines
    // still matches. Group 0 is the entire match, hence the count from 1. Comments in the sources
    // are searched as well.
    for (const std::regex& re : patterns)
      for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
        for (size_t g = 1; g < it->size(); ++g)
          if ((*it)[g].matched) keys.insert((*it)[g].str());
  }
  return keys;
}

TEST_F(LocalizationTest, BothLanguagesHoldEveryKeyTheCodeUses) {
  auto english = KeysOf(LocalizatioManager::localizedStringsEnglish());
  auto russian = KeysOf(LocalizatioManager::localizedStringsRussian());
  // Two empty tables would be equal too; the lower bound rules out a pass because neither file was
  // loaded.
  EXPECT_GT(english.size(), 61u);
  EXPECT_EQ(english, russian);
  std::set<std::string> used = KeysUsedInCode();
  EXPECT_GT(used.size(), 100u) << "the scan of the code found the lookups";
  // The check goes one way: a key used in the code must have a text, but a text that no code asks
  // for is not reported.
  for (const std::string& key : used) {
    EXPECT_TRUE(english.count(key)) << "no English text for \"" << key << "\"";
    EXPECT_TRUE(russian.count(key)) << "no Russian text for \"" << key << "\"";
  }
}

TEST_F(LocalizationTest, LookupsFollowTheLanguageAndMissingKeysFallBackToEnglish) {
  LocalizatioManager::SetLanguageKey(LanguageKey::English);
  EXPECT_EQ(LocalizatioManager::GetStringByKey("apply"), "Apply");
  LocalizatioManager::SetLanguageKey(LanguageKey::Russian);
  EXPECT_EQ(LocalizatioManager::GetStringByKey("apply"), "Применить");
  EXPECT_EQ(LocalizatioManager::GetStringByKey("free_coins"), "Бесплатные\n монеты");
  // Never "not found": the key itself when no language has it, reported once.
  EXPECT_EQ(LocalizatioManager::GetStringByKey("no_such_key"), "no_such_key");
  EXPECT_EQ(LocalizatioManager::GetStringByKey("no_such_key"), "no_such_key");
  EXPECT_EQ(LocalizatioManager::Statics().reportedMissing.count("no_such_key"), 1u);
}

TEST_F(LocalizationTest, AFileThatIsNotATableOfTextsIsRefused) {
  // The process id in the name keeps test runs going on at the same time out of each other's
  // directory.
  auto dir = std::filesystem::temp_directory_path() / ("bf_loc_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // This is valid JSON but an array, while bad.json breaks off after its first key and absent.json
  // is never written. Each temporary stream closes at the end of its statement, so the contents
  // are on disk before ReadTable opens them.
  std::ofstream(dir / "broken.json") << "[1, 2]";
  std::ofstream(dir / "bad.json") << "{\"play\": ";
  EXPECT_TRUE(LocalizatioManager::ReadTable((dir / "broken.json").string()).empty());
  EXPECT_TRUE(LocalizatioManager::ReadTable((dir / "bad.json").string()).empty());
  EXPECT_TRUE(LocalizatioManager::ReadTable((dir / "absent.json").string()).empty());
  std::filesystem::remove_all(dir);
}

TEST_F(LocalizationTest, TheSettingsChoiceWinsOverTheSystemLanguage) {
  // An empty stored value stands for no choice in the settings. Then "ru_RU.UTF-8" gives Russian,
  // and German, which has no table, gives English. A stored "en" or "ru" wins even where the
  // system says the opposite.
  struct Case {
    const char* stored;
    const char* system;
    LanguageKey expected;
  } cases[] = {{"", "ru_RU.UTF-8", LanguageKey::Russian},
               {"", "de_DE.UTF-8", LanguageKey::English},
               {"", "en_US.UTF-8", LanguageKey::English},
               {"en", "ru_RU.UTF-8", LanguageKey::English},
               {"ru", "de_DE.UTF-8", LanguageKey::Russian}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.stored) + " / " + c.system);
    PlayerPrefs::SetString(PrefKeys::Language, c.stored);
    StorageController::Statics().systemLanguage = c.system;
    // Without this the language settled in the previous round could stand, and the two values just
    // set would not be consulted.
    LocalizatioManager::Statics().chosen = false;
    EXPECT_EQ(LocalizatioManager::currentLangKey(), c.expected);
  }
}

TEST_F(LocalizationTest, LabelsShowTheirKeyOrTheirOwnTextForTheSystemLanguage) {
  // The two label kinds part ways on "de": the keyed label goes through the two language tables
  // and gets the English "Apply", while the other has a German text of its own. For "it" and "fr"
  // no own text is set below, so englishText is shown.
  struct Case {
    const char* system;
    const char* keyed;  // what a label of "apply" shows
    const char* own;    // what a label with its own texts shows
  } cases[] = {{"de", "Apply", "Anwenden"},
               {"ru", "Применить", "Применить!"},
               {"it", "Apply", "Apply!"},
               {"fr", "Apply", "Apply!"}};  // no French text given: the English one
  for (const Case& c : cases) {
    SCOPED_TRACE(c.system);
    // The system language is set both here and in StorageController, so the two kinds of label
    // work from the same value.
    SystemInfo::Install(std::make_unique<LocalSystemInfo>(LocalSystemInfoOptions{.language = c.system}));
    StorageController::Statics().systemLanguage = c.system;
    LocalizatioManager::Statics().chosen = false;
    GameObject* go = GameObject::Create("Caption");
    // The Text goes on the same object as the label, which writes its result there; the test reads
    // it back after the tick.
    go->AddComponent<Text>();
    go->AddComponent<LocalizedLabel>()->localizationKey = "apply";
    GameObject* other = GameObject::Create("Own");
    other->AddComponent<Text>();
    auto* own = other->AddComponent<LocalizedLabel2>();
    own->englishText = "Apply!";
    own->russianText = "Применить!";
    own->germanText = "Anwenden";
    // The keys and texts must be set before this tick, in which the labels fill their Text.
    // Objects of earlier rounds remain on the device, but each round checks just the pair it made.
    device.Tick();
    EXPECT_EQ(go->GetComponent<Text>()->text, c.keyed);
    EXPECT_EQ(other->GetComponent<Text>()->text, c.own);
  }
}

}  // namespace
}  // namespace bf
