// The menu's words in English and Russian, looked up by key, and the language the player chose
// in the settings (kept in the preference store; until chosen, the system language).
#pragma once

#include <string>

namespace bf::menu_text {

// "en" or "ru".
std::string Language();
void SetLanguage(const std::string& code);
// The text of `key` in the chosen language; the key itself when it has none.
std::string Get(const char* key);

}  // namespace bf::menu_text
