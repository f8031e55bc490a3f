// How every device tells a computer player from a person: by its name, ending in "bot-N"
// ("bot-3", "Nugget bot-3", "Ann-bot-3").
#pragma once

#include <string>
#include <string_view>

namespace bf {

bool IsComputerPlayerName(std::string_view name);
// The name as result tables and team lists show it: a computer player's "bot-N" is dimmed.
std::string NameWithComputerMark(const std::string& name);
// The name of a game's N-th computer player: a cartoon first name and "bot-N".
std::string ComputerPlayerName(int index);

}  // namespace bf
