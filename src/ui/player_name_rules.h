// What a typed player name must be: 1 to 13 letters once the spaces around it are dropped.
#pragma once

#include <string>

namespace bf::player_name {

inline constexpr int MAX_LETTERS = 13;

struct Check {
  std::string name;               // the typed text without the spaces around it
  const char* refusal = nullptr;  // a menu text key saying why it is refused; null: accepted
};

Check Examine(const std::string& typed);

}  // namespace bf::player_name
