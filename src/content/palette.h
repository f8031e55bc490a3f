// The game's one cartoon palette: every model and map colour comes from these named tones.
#pragma once

#include <string>

#include "platform/core/math.h"

namespace bf::content {

namespace palette {
// Values are 0xRRGGBB. PaletteColor finds a new tone only once its lower-case name is also in the
// table in palette.cpp; the constant alone serves code that names it directly.
inline constexpr Color Cream = Color::FromRGB(0xFFF1D0);
inline constexpr Color Sun = Color::FromRGB(0xFFC93C);
inline constexpr Color Orange = Color::FromRGB(0xFF8C42);
inline constexpr Color Tomato = Color::FromRGB(0xF25F5C);
inline constexpr Color Berry = Color::FromRGB(0xC2185B);
inline constexpr Color Grape = Color::FromRGB(0x7E57C2);
inline constexpr Color Sky = Color::FromRGB(0x4FC3F7);
inline constexpr Color Ocean = Color::FromRGB(0x247BA0);
inline constexpr Color Mint = Color::FromRGB(0x70E000);
inline constexpr Color Leaf = Color::FromRGB(0x38B000);
inline constexpr Color Pine = Color::FromRGB(0x1B7F4C);
inline constexpr Color Olive = Color::FromRGB(0x6B8E23);
inline constexpr Color Sand = Color::FromRGB(0xE9C46A);
inline constexpr Color Wood = Color::FromRGB(0xA0522D);
inline constexpr Color Bark = Color::FromRGB(0x6D4C41);
inline constexpr Color Stone = Color::FromRGB(0x9E9E9E);
inline constexpr Color Slate = Color::FromRGB(0x546E7A);
inline constexpr Color Steel = Color::FromRGB(0x78909C);
// Same value as the default accent in ModelParams, which is written out there as a number, so the
// two change separately.
inline constexpr Color Charcoal = Color::FromRGB(0x37474F);
inline constexpr Color Ink = Color::FromRGB(0x212121);
inline constexpr Color Snow = Color::FromRGB(0xFAFAFA);
inline constexpr Color Skin = Color::FromRGB(0xFFD1A4);
inline constexpr Color Zombie = Color::FromRGB(0x9CCC65);
inline constexpr Color Neon = Color::FromRGB(0xFF3CAC);
inline constexpr Color Cyan = Color::FromRGB(0x00E5FF);
// PaletteColor knows this pair as "teama" and "teamb", with no separator or capitals.
inline constexpr Color TeamA = Color::FromRGB(0x2F80ED);
inline constexpr Color TeamB = Color::FromRGB(0xEB5757);
}  // namespace palette

// A palette tone by its lower-case name ("sun", "leaf" ...), or a "#RRGGBB" text; false when
// neither.
bool PaletteColor(const std::string& nameOrHex, Color& out);
// k is the share of brightness kept, so a smaller k is darker and 1 changes nothing.
Color Darker(Color c, float k = 0.75f);
// k runs the other way from Darker: 0 changes nothing and 1 gives white. Neither function clamps,
// so keep k within 0 to 1.
Color Lighter(Color c, float k = 0.35f);

}  // namespace bf::content
