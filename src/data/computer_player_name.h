// How every device tells a computer player from a person: by its name, "bot-N" or
// "<the name of the game that runs it>-bot-N".
#pragma once

#include <string>
#include <string_view>

namespace bf {

bool IsComputerPlayerName(std::string_view name);
// The name as result tables and team lists show it: a computer player's carries a marker.
std::string NameWithComputerMark(const std::string& name);

}  // namespace bf
