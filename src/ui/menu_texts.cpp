/*
 * Looks up interface texts by key through the localization manager and keeps the chosen language
 * in the player preferences.
 */
#include "ui/menu_texts.h"

#include "data/preference_keys.h"
#include "data/storage_controller.h"
#include "platform/prefs/player_prefs.h"
#include "services/localization_manager.h"

namespace bf::menu_text {

std::string Language() { return LocalizatioManager::LanguageCode(); }

void SetLanguage(const std::string& code) {
  // Other codes are ignored before anything is stored or switched.
  if (code != "en" && code != "ru") return;
  PlayerPrefs::SetString(PrefKeys::Language, code);
  LocalizatioManager::SetLanguageKey(LocalizatioManager::KeyForCode(code));
  // Random names follow the choice too.
  StorageController::Statics().systemLanguage = code;
}

std::string Get(const char* key) { return LocalizatioManager::GetStringByKey(key); }

std::string Format(const char* key, const std::string& value) {
  std::string text = Get(key);
  const std::string mark = "{0}";
  // Fills the first {0} alone; a text without the mark comes back unchanged.
  if (size_t at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), value);
  return text;
}

}  // namespace bf::menu_text
