/*
 * Builds, recognises and dims the names that mark computer players. Recognition works backwards
 * from the trailing digits, and the dimming relies on it having passed before it looks for the
 * marked part.
 */
#include "data/computer_player_name.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace bf {

namespace {
constexpr std::string_view BOT_WORD = "bot-";
constexpr const char* MARK_COLOR = "#9FB1C4";
constexpr std::string_view FIRST_NAMES[] = {"Clucky",  "Nugget", "Beaky",   "Sparky", "Pepper", "Noodle",
                                            "Waffles", "Rusty",  "Biscuit", "Pip",    "Dottie", "Gizmo"};
}  // namespace

bool IsComputerPlayerName(std::string_view name) {
  size_t digits = 0;
  while (digits < name.size() && std::isdigit(static_cast<unsigned char>(name[name.size() - 1 - digits])))
    ++digits;
  if (digits == 0 || name.size() < digits + BOT_WORD.size()) return false;
  // For "Nugget bot-3" word is 12 - 1 - 4 = 7, and the space before it passes the check below;
  // "Robot-3" fails there because an "o" comes first.
  const size_t word = name.size() - digits - BOT_WORD.size();
  if (name.substr(word, BOT_WORD.size()) != BOT_WORD) return false;
  return word == 0 || name[word - 1] == '-' || name[word - 1] == ' ';
}

std::string NameWithComputerMark(const std::string& name) {
  if (!IsComputerPlayerName(name)) return name;
  const size_t word = name.rfind(BOT_WORD);
  return name.substr(0, word) + "<color=" + MARK_COLOR + ">" + name.substr(word) + "</color>";
}

std::string ComputerPlayerName(int index) {
  const size_t n = std::size(FIRST_NAMES);
  // First names repeat after twelve, so index 13 gives "Clucky bot-13".
  const size_t i = static_cast<size_t>(std::max(index - 1, 0)) % n;
  return std::string(FIRST_NAMES[i]) + " " + std::string(BOT_WORD) + std::to_string(index);
}

}  // namespace bf
