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
// The text of `key` with `value` where it says {0}.
std::string Format(const char* key, const std::string& value);

}  // namespace bf::menu_text
