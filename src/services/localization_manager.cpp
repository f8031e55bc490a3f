/*
 * Turns text keys into strings of the current language. GetStringByKey searches the table picked
 * by currentLocDic, then the English one, and at last returns the key. The language is kept in
 * per-device statics and settled on first use, so lookups work without a component in the scene; a
 * component settles it again in Awake. SetLanguageKey changes only the running choice and stores
 * no preference.
 */
#include "services/localization_manager.h"

#include "content/content_paths.h"
#include "data/preference_keys.h"
#include "data/storage_controller.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/json.h"
#include "platform/core/log.h"
#include "platform/core/text_file.h"
#include "platform/prefs/player_prefs.h"

namespace bf {

LocalizatioManagerStatics& LocalizatioManager::Statics() {
  return Device::Current().Get<LocalizatioManagerStatics>();
}
LocalizatioManager* LocalizatioManager::instance() { return Statics().instance; }

// Values that are not strings are skipped and the rest kept, while an error or a file without
// texts gives an empty table.
LocalizatioManager::Table LocalizatioManager::ReadTable(const std::string& path) {
  Table table;
  std::optional<std::string> text = ReadTextFile(path);
  if (!text) {
    Log::Error("cannot open the language file " + path);
    return table;
  }
  std::optional<std::string> error = ReadJsonDocument(*text, [&](const Json& root) {
    // Any other root leaves the table empty, which is reported below as having no texts.
    if (!root.is_object()) return;
    for (const auto& [key, value] : root.items())
      if (value.is_string()) table[key] = value.get<std::string>();
  });
  if (!error && table.empty()) error = "no texts in it";
  if (error) {
    Log::Error("the language file " + path + " was refused: " + *error);
    table.clear();
  }
  return table;
}

// The static keeps the first result for the whole process, even a failed one: an empty table is
// not read again.
const LocalizatioManager::Table& LocalizatioManager::localizedStringsEnglish() {
  static const Table table = ReadTable(content::AssetPath("texts/en.json"));
  return table;
}

const LocalizatioManager::Table& LocalizatioManager::localizedStringsRussian() {
  static const Table table = ReadTable(content::AssetPath("texts/ru.json"));
  return table;
}

LanguageKey LocalizatioManager::KeyForCode(const std::string& code) {
  return code == "ru" ? LanguageKey::Russian : LanguageKey::English;
}

// The settings' choice (the command line's --language is stored there too), else the system's.
void LocalizatioManager::ChooseLanguage() {
  LocalizatioManagerStatics& s = Statics();
  std::string code = PlayerPrefs::GetString(PrefKeys::Language, "");
  // Only the exact codes count as a stored choice; "RU" or "de" falls through to the system's
  // language.
  if (code != "en" && code != "ru") code = StorageController::IsSystemLanguageRussian() ? "ru" : "en";
  s.currentLangKey = KeyForCode(code);
  s.chosen = true;
}

LanguageKey LocalizatioManager::currentLangKey() {
  if (!Statics().chosen) ChooseLanguage();
  return Statics().currentLangKey;
}

void LocalizatioManager::SetLanguageKey(LanguageKey key) {
  LocalizatioManagerStatics& s = Statics();
  s.currentLangKey = key;
  s.chosen = true;
}

std::string LocalizatioManager::LanguageCode() {
  return currentLangKey() == LanguageKey::Russian ? "ru" : "en";
}

const LocalizatioManager::Table& LocalizatioManager::currentLocDic() {
  return currentLangKey() == LanguageKey::Russian ? localizedStringsRussian() : localizedStringsEnglish();
}

std::string LocalizatioManager::GetStringByKey(const std::string& key) {
  const Table& table = currentLocDic();
  if (auto it = table.find(key); it != table.end()) return it->second;
  // insert tells whether the key is new, which keeps a repeated lookup from filling the log. The
  // set is shared by both languages, so a key reported under Russian is not reported again under
  // English.
  if (Statics().reportedMissing.insert(key).second)
    Log::Warn("no " + LanguageCode() + " text for the key \"" + key + "\"");
  // When English is already current, this search misses again and the key itself is shown.
  const Table& english = localizedStringsEnglish();
  auto it = english.find(key);
  return it != english.end() ? it->second : key;
}

std::string LocalizatioManager::GetLocalizedFont() const {
  return currentLangKey() == LanguageKey::Russian ? RuFont : EnFont;
}

void LocalizatioManager::Awake() {
  LocalizatioManagerStatics& s = Statics();
  // A duplicate returns before ChooseLanguage, so it cannot undo a language set through
  // SetLanguageKey.
  if (s.instance && s.instance != this) {
    gameObject()->world()->Destroy(gameObject());
    return;
  }
  s.instance = this;
  gameObject()->MarkDontDestroyOnLoad();
  ChooseLanguage();
}

void LocalizatioManager::OnDestroy() {
  if (Statics().instance == this) Statics().instance = nullptr;
}

}  // namespace bf
