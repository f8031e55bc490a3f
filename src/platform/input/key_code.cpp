/*
 * Translates between key codes and their lower-case names through one table indexed by the enum's
 * value. Names are looked up by linear search, codes by direct index, and both directions fall
 * back to "none".
 */
#include "platform/input/key_code.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace bf {

namespace {
// Entry i names the KeyCode of value i, so a new key needs its name at the same position. A
// missing name would leave a null pointer at the end, which the string comparison in
// KeyCodeFromName cannot take.
constexpr std::array<const char*, static_cast<int>(KeyCode::Count)> NAMES = {
    "none",      "a",          "b",           "c",         "d",          "e",        "f",         "g",
    "h",         "i",          "j",           "k",         "l",          "m",        "n",         "o",
    "p",         "q",          "r",           "s",         "t",          "u",        "v",         "w",
    "x",         "y",          "z",           "0",         "1",          "2",        "3",         "4",
    "5",         "6",          "7",           "8",         "9",          "space",    "return",    "enter",
    "escape",    "backspace",  "tab",         "delete",    "insert",     "home",     "end",       "page up",
    "page down", "left shift", "right shift", "left ctrl", "right ctrl", "left alt", "right alt", "up",
    "down",      "left",       "right",       "f1",        "f2",         "f3",       "f4",        "f5",
    "f6",        "f7",         "f8",          "f9",        "f10",        "f11",      "f12",       "-",
    "=",         ",",          ".",           "/",         ";",          "'",        "`",         "[",
    "]",         "\\",         "mouse 0",     "mouse 1",   "mouse 2"};
}  // namespace

KeyCode KeyCodeFromName(const std::string& name) {
  std::string lower = name;
  // Makes "W" match "w". Taking unsigned char matters because std::tolower is undefined for
  // negative values other than EOF.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  // Starts at 1 because "none" gives None anyway.
  for (int i = 1; i < static_cast<int>(KeyCode::Count); ++i)
    if (lower == NAMES[i]) return static_cast<KeyCode>(i);
  return KeyCode::None;
}

const char* KeyCodeName(KeyCode key) {
  int i = static_cast<int>(key);
  // Count itself is out of range too. The result points to a string literal, so callers need not
  // free it.
  return i >= 0 && i < static_cast<int>(KeyCode::Count) ? NAMES[i] : "none";
}

}  // namespace bf
