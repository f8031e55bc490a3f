#include "data/computer_player_name.h"

#include <algorithm>
#include <cctype>

namespace bf {

namespace {
constexpr std::string_view BOT_WORD = "bot-";
constexpr const char* MARK = " <color=#9AA8B8>[BOT]</color>";
}  // namespace

bool IsComputerPlayerName(std::string_view name) {
  size_t digits = 0;
  while (digits < name.size() && std::isdigit(static_cast<unsigned char>(name[name.size() - 1 - digits])))
    ++digits;
  if (digits == 0 || name.size() < digits + BOT_WORD.size()) return false;
  const size_t word = name.size() - digits - BOT_WORD.size();
  if (name.substr(word, BOT_WORD.size()) != BOT_WORD) return false;
  return word == 0 || name[word - 1] == '-';
}

std::string NameWithComputerMark(const std::string& name) {
  return IsComputerPlayerName(name) ? name + MARK : name;
}

}  // namespace bf
