// The interface's words by key, in the language the player chose in the settings (kept in the
// preference store; until chosen, the system language). A shorthand over the localization
// manager, whose files under assets/texts hold the texts.
#pragma once

#include <string>

namespace bf::menu_text {

// "en" or "ru".
std::string Language();
void SetLanguage(const std::string& code);
// The text of `key` in the chosen language (English when that language lacks it).
std::string Get(const char* key);

}  // namespace bf::menu_text
