#include "ui/menu_texts.h"

#include "data/preference_keys.h"
#include "data/storage_controller.h"
#include "platform/prefs/player_prefs.h"
#include "services/localization_manager.h"

namespace bf::menu_text {

std::string Language() { return LocalizatioManager::LanguageCode(); }

void SetLanguage(const std::string& code) {
  if (code != "en" && code != "ru") return;
  PlayerPrefs::SetString(PrefKeys::Language, code);
  LocalizatioManager::SetLanguageKey(LocalizatioManager::KeyForCode(code));
  // Random names follow the choice too.
  StorageController::Statics().systemLanguage = code;
}

std::string Get(const char* key) { return LocalizatioManager::GetStringByKey(key); }

}  // namespace bf::menu_text
