/*
 * Resolves colour text to a Color, first as a fixed tone name and then as six hex digits, and
 * shades colours towards black or white.
 */
#include "content/palette.h"

#include <cctype>
#include <cstdlib>
#include <map>

namespace bf::content {

bool PaletteColor(const std::string& nameOrHex, Color& out) {
  static const std::map<std::string, Color> tones = {
      {"cream", palette::Cream},       {"sun", palette::Sun},       {"orange", palette::Orange},
      {"tomato", palette::Tomato},     {"berry", palette::Berry},   {"grape", palette::Grape},
      {"sky", palette::Sky},           {"ocean", palette::Ocean},   {"mint", palette::Mint},
      {"leaf", palette::Leaf},         {"pine", palette::Pine},     {"olive", palette::Olive},
      {"sand", palette::Sand},         {"wood", palette::Wood},     {"bark", palette::Bark},
      {"stone", palette::Stone},       {"slate", palette::Slate},   {"steel", palette::Steel},
      {"charcoal", palette::Charcoal}, {"ink", palette::Ink},       {"snow", palette::Snow},
      {"skin", palette::Skin},         {"zombie", palette::Zombie}, {"neon", palette::Neon},
      {"cyan", palette::Cyan},         {"teama", palette::TeamA},   {"teamb", palette::TeamB}};
  // Names match exactly, so "Sun" is not found; a text that fails both tests leaves out untouched.
  if (auto it = tones.find(nameOrHex); it != tones.end()) {
    out = it->second;
    return true;
  }
  if (nameOrHex.size() != 7 || nameOrHex[0] != '#') return false;
  // Each digit is checked first because strtoul would accept "0x12AB" or a leading sign, and would
  // stop quietly at a bad character.
  for (size_t i = 1; i < 7; ++i)
    if (!std::isxdigit(static_cast<unsigned char>(nameOrHex[i]))) return false;
  out = Color::FromRGB(static_cast<uint32_t>(std::strtoul(nameOrHex.c_str() + 1, nullptr, 16)));
  return true;
}

// Scales towards black and keeps alpha: a channel of 0.8 with k 0.75 becomes 0.6.
Color Darker(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// Moves each channel the fraction k of its way to 1: 0.2 with k 0.5 becomes 0.6.
Color Lighter(Color c, float k) {
  return {c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k, c.a};
}

}  // namespace bf::content
